// page.js: the page side of the web platform (src/platform/WebPlatform.h): the pointer from
// Pointer Events (mouse, touch and pen alike, the primary pointer only), the back key from
// Escape and from the browser's back gesture, and the page's visibility.

mergeInto(LibraryManager.library, {
  $PlumvalePage: {
    events: [], // [type, x, y] in canvas pixels; types as PointerEvent::Type (0 move, 1 down, 2 up, 3 back)
    held: -1,   // the pointer that is down

    Push: function(type, e) {
      var canvas = Module['canvas'];
      var box = canvas.getBoundingClientRect();
      var sx = box.width > 0 ? canvas.width / box.width : 1;
      var sy = box.height > 0 ? canvas.height / box.height : 1;
      PlumvalePage.events.push([type, (e.clientX - box.left) * sx, (e.clientY - box.top) * sy]);
    },
  },

  plumvale_page_open__deps: ['$PlumvalePage'],
  plumvale_page_open: function() {
    var P = PlumvalePage;
    var canvas = Module['canvas'];
    canvas.addEventListener('pointerdown', function(e) {
      if (!e.isPrimary || e.button !== 0 || P.held >= 0) return;
      P.held = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (x) {}
      P.Push(1, e);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function(e) {
      if (!e.isPrimary) return;
      if (P.held >= 0 && e.pointerId !== P.held) return;
      P.Push(0, e);
    });
    var release = function(e) {
      if (e.pointerId !== P.held) return;
      P.held = -1;
      P.Push(2, e);
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', function(e) {
      if (e.key === 'Escape' && !e.repeat) P.events.push([3, 0, 0]);
    });
    // The back gesture: an entry of our own stays on top of the page's history; going back from
    // it is the back key, and the entry is put back.
    history.replaceState({plumvale: 'page'}, '');
    history.pushState({plumvale: 'game'}, '');
    window.addEventListener('popstate', function() {
      if (P.closed) return;
      P.events.push([3, 0, 0]);
      history.pushState({plumvale: 'game'}, '');
    });
    var visibility = function(hidden) { Module['_plumvale_page_visibility'](hidden ? 1 : 0); };
    document.addEventListener('visibilitychange', function() { visibility(document.hidden); });
    window.addEventListener('pagehide', function() { visibility(true); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) visibility(document.hidden); });
  },

  plumvale_page_take__deps: ['$PlumvalePage'],
  plumvale_page_take: function(out, most) {
    var events = PlumvalePage.events;
    var n = Math.min(events.length, most);
    for (var k = 0; k < n; ++k) {
      HEAPF32[(out >> 2) + 3 * k] = events[k][0];
      HEAPF32[(out >> 2) + 3 * k + 1] = events[k][1];
      HEAPF32[(out >> 2) + 3 * k + 2] = events[k][2];
    }
    events.splice(0, n);
    return n;
  },

  // The game has quit: the page lets go of the back gesture and says so (web/plumvale-page.js).
  plumvale_page_closed__deps: ['$PlumvalePage'],
  plumvale_page_closed: function() {
    PlumvalePage.closed = true;
    if (history.state && history.state.plumvale === 'game') history.back();
    if (Module['onGameClosed']) Module['onGameClosed']();
  },

  plumvale_page_open_link: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },
});
