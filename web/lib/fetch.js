// fetch.js: the page side of the web HTTP backend (src/platform/WebHttp.h). Each GET is a fetch;
// its answer goes back to the game as soon as it is read, and the game hands it to the routine
// waiting for it at the start of the next frame.

mergeInto(LibraryManager.library, {
  plumvale_fetch_start: function(id, url, timeoutMs, maxBytes) {
    url = UTF8ToString(url);
    var answer = function(failed, body, error) {
      var n = body ? body.length : 0;
      var at = _malloc(Math.max(1, n));
      if (n) HEAPU8.set(body, at);
      var text = error ? allocateUTF8(error) : 0;
      Module['_plumvale_fetch_answer'](id, failed, at, n, text);
      _free(at);
      if (text) _free(text);
    };
    var controller = new AbortController();
    var timer = setTimeout(function() { controller.abort(); }, timeoutMs);
    fetch(url, {signal: controller.signal, redirect: 'error', credentials: 'omit', cache: 'no-store'})
      .then(function(response) {
        return response.arrayBuffer().then(function(buffer) {
          var body = new Uint8Array(buffer);
          if (body.length > maxBytes) {
            answer(1, null, 'the answer is larger than ' + maxBytes + ' bytes');
          } else if (response.ok) {
            answer(0, body, null);
          } else {
            answer(1, body, 'HTTP ' + response.status);
          }
        });
      })
      .catch(function(e) {
        answer(1, null, controller.signal.aborted ? 'timed out after ' + (timeoutMs / 1000) + ' s'
                                                  : 'cannot reach the server (' + (e && e.message || e) + ')');
      })
      .finally(function() { clearTimeout(timer); });
  },
  plumvale_fetch_start__deps: ['malloc', 'free'],
});
