// The page's side of offline play (sw.js): registers the service worker once the game has
// started and its art has all come, so that the worker's first download of the build does not
// compete with the game's own, and hands over to a newly installed build when this page needs
// nothing more.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator)) return;
  var started = false;
  var lastCheck = 0;

  // The next build is installed and waits for this page, which has everything it needs: it may
  // take over now (the worker does so only while this is the one page of the game open).
  function offer(worker) {
    if (worker && started && navigator.serviceWorker.controller) worker.postMessage({ type: 'take-over' });
  }

  function watch(registration) {
    lastCheck = Date.now();
    offer(registration.waiting);
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installed') offer(worker);
      });
    });
    // A game left open on a phone comes back without loading the page again: look for a new
    // build then too, at most once an hour.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState !== 'visible' || Date.now() - lastCheck < 3600 * 1000) return;
      lastCheck = Date.now();
      registration.update().catch(function () { /* offline: the next visit tries again */ });
    });
  }

  function register() {
    if (started) return;
    started = true;
    navigator.serviceWorker.register('sw.js', { scope: './' }).then(watch, function (err) {
      console.log('lumidoll: offline play is not available: ' + err);
    });
  }

  // Once the game has started (emscripten's postRun) and the art it fetches after its menu has
  // all come (late_art.js): the worker then takes every file from the browser's HTTP cache
  // rather than download one the page is still fetching, and this page, needing nothing more
  // from the server, may hand over to a newer build.
  var game = window.Module;
  function artIn() {
    var web = game && game.lumiWeb;
    return !web || !web.lateArt || web.lateArt.done;
  }
  function afterStart() {
    if (artIn()) register();
    else window.addEventListener('lumidoll-art-complete', register);
  }
  if (game && game.calledRun) afterStart();
  else if (game) game.postRun = [].concat(game.postRun || [], afterStart);
  else window.addEventListener('load', register);
})();
