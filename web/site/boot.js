'use strict';
// Starts the program's module, or says in one line why the page cannot run.
(function () {
  function say(id) { document.getElementById(id).hidden = false; }
  if (location.protocol === 'file:') return say('from-file');
  if (typeof WebAssembly !== 'object') return say('no-wasm');
  window.Module = { onAbort: function () { say('cannot-load'); } };
  // The window is in the page already, its buttons disabled. The program
  // starts once the window has been painted with its text, so that fetching
  // and starting it never holds up that first paint.
  afterFirstPaint(function () {
    if ('serviceWorker' in navigator) keepForNextVisit();
    var program = document.createElement('script');
    program.src = 'livandra.js';
    program.onerror = function () { say('cannot-load'); };
    document.head.append(program);
  });

  // After the next frame once the fonts are in: text waits for its font.
  function afterFirstPaint(then) {
    function painted() { requestAnimationFrame(function () { setTimeout(then, 0); }); }
    if (document.fonts) document.fonts.ready.then(painted); else painted();
  }

  // The service worker keeps the files this page uses for the next visit.
  // It answers only for what is fetched once it is running, so the page
  // lists to it every file it has fetched, as each arrives: the worker
  // stores those it does not have yet from the browser's cache.
  function keepForNextVisit() {
    navigator.serviceWorker.register('sw.js').catch(function () {});
    navigator.serviceWorker.ready.then(function (registration) {
      function list(urls) { registration.active.postMessage({ used: urls }); }
      list([location.href]);
      if (typeof PerformanceObserver !== 'function') return;
      new PerformanceObserver(function (entries) {
        list(entries.getEntries().map(function (entry) { return entry.name; }));
      }).observe({ type: 'resource', buffered: true });
    });
  }
})();
