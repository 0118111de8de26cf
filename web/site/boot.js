'use strict';
// Starts the program's module, or says in one line why the page cannot run.
(function () {
  function say(id) { document.getElementById(id).hidden = false; }
  if (location.protocol === 'file:') return say('from-file');
  if (typeof WebAssembly !== 'object') return say('no-wasm');
  window.Module = { onAbort: function () { say('cannot-load'); } };
  // The service worker stores every file of the site for the next visit.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(function () {});
  var program = document.createElement('script');
  program.src = 'livandra.js';
  program.onerror = function () { say('cannot-load'); };
  document.head.append(program);
})();
