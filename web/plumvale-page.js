// plumvale-page.js: the page around the game (index.html). It loads the game's font, hands the
// page's address options to the game (?seed=N, ?level=N), says when the game has closed or
// failed, and offers the page's tests a few calls into the game (window.Plumvale).
(function() {
  'use strict';
  var canvas = document.getElementById('game');
  var notice = document.getElementById('notice');
  var say = function(text, then) {
    notice.textContent = text;
    notice.hidden = false;
    if (then) notice.onclick = then;
  };

  var args = [];
  var query = new URLSearchParams(location.search);
  ['seed', 'level'].forEach(function(name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });

  // The game's font, before the first frame draws a word of it.
  var fonts = Promise.all([['Comfortaa-Regular.ttf', '400'], ['Comfortaa-Bold.ttf', '700']].map(function(f) {
    var face = new FontFace('Comfortaa', 'url(fonts/' + f[0] + ')', {weight: f[1]});
    return face.load().then(function(loaded) { document.fonts.add(loaded); });
  }));

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    preRun: [function() {
      Module.addRunDependency('fonts');
      fonts.catch(function(e) { console.warn('the game font did not load: ' + e); })
        .then(function() { Module.removeRunDependency('fonts'); });
    }],
    onGameClosed: function() {
      say('Plumvale has closed. Tap to play again.', function() { location.reload(); });
    },
    onAbort: function(what) {
      say('Plumvale stopped: ' + what + '. Tap to start again.', function() { location.reload(); });
    },
  };

  // For the tests: calls into the running game.
  var floats = function(n, call) {
    var at = Module._malloc(4 * n);
    try {
      var ok = call(at);
      return ok === 0 ? null : Array.from(Module.HEAPF32.subarray(at >> 2, (at >> 2) + n));
    } finally {
      Module._free(at);
    }
  };
  var toPage = function(xy) {
    if (!xy) return null;
    var box = canvas.getBoundingClientRect();
    return {x: box.left + xy[0] * box.width / canvas.width, y: box.top + xy[1] * box.height / canvas.height};
  };
  window.Plumvale = {
    ready: function() { return !!(Module.calledRun && Module._plumvale_test_still); },
    dump: function(what) { return JSON.parse(Module.ccall('plumvale_test_dump', 'string', ['string'], [what])); },
    still: function() { return Module._plumvale_test_still() === 1; },
    // Page coordinates (CSS pixels) of a cell's centre, or of a point of the 720 x 1280 screen.
    cell: function(order) {
      return toPage(floats(2, function(at) { return Module._plumvale_test_cell(order, at); }));
    },
    reference: function(x, y) {
      return toPage(floats(2, function(at) { Module._plumvale_test_reference(x, y, at); return 1; }));
    },
    // [[work, gap, busy], ...] for the frames since the last call: milliseconds of the frame's
    // own work and since the frame before, and whether a board was busy (a cascade).
    frames: function() {
      var most = 20000, at = Module._malloc(12 * most);
      try {
        var n = Module._plumvale_test_frames(at, most);
        var v = Module.HEAPF32.subarray(at >> 2, (at >> 2) + 3 * n), out = [];
        for (var k = 0; k < n; ++k) out.push([v[3 * k], v[3 * k + 1], v[3 * k + 2] === 1]);
        return out;
      } finally {
        Module._free(at);
      }
    },
    // Milliseconds from the start of the page's load to its first frame, and to the first frame
    // with every picture it asked for.
    firstFrames: function() {
      var at = Module._malloc(16);
      try {
        Module._plumvale_test_first_frames(at);
        return {drawn: Module.HEAPF64[at >> 3], whole: Module.HEAPF64[(at >> 3) + 1]};
      } finally {
        Module._free(at);
      }
    },
    // A GET through the game's HTTP service, and its answer once it has one (null until then).
    httpGet: function(url) { return Module.ccall('plumvale_test_http_get', 'number', ['string'], [url]); },
    httpAnswer: function(k) {
      var a = JSON.parse(Module.ccall('plumvale_test_http_answer', 'string', ['number'], [k]));
      return a.done ? a : null;
    },
    paused: function() { return Module._plumvale_test_paused() === 1; },
    picturesPending: function() { return Module._plumvale_test_pictures_pending(); },
    audio: function() {
      var at = Module._malloc(12);
      try {
        Module._plumvale_test_audio(at);
        var v = Module.HEAP32.subarray(at >> 2, (at >> 2) + 3);
        return {running: v[0] === 1, effects: v[1], music: v[2] === 1};
      } finally {
        Module._free(at);
      }
    },
    closed: function() { return !notice.hidden; },
  };
})();
