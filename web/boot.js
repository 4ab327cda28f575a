// Starts the game: the query's scene and pause moment as arguments, the
// browser's storage mounted at /data and the art (art.js) at /gen/art before
// main() runs, and the service worker that keeps the game for offline play.
// Until the first frame the page's own splash shows the download filling
// its bar.
'use strict';
(function () {
  // The bar: the data file's bytes, the first scene's pictures and what the
  // game's start waits for (the code above all, which reports no bytes),
  // and a slow creep between reports so that it never stands still for long.
  var splash = document.getElementById('splash'), fill = document.getElementById('fill');
  var parts = {data: 0, art: 0, start: 0}, weights = {data: 0.2, art: 0.2, start: 0.5};
  var shown = 0.04, target = 0.04, last = 0, waits = 0;
  function progress(part, fraction) {
    parts[part] = Math.max(parts[part], Math.min(1, fraction));
    target = 0.04 + 0.96 * Object.keys(parts).reduce(function (t, k) { return t + weights[k] * parts[k]; }, 0);
  }
  function creep(now) {
    if (splash.hidden) return;
    var step = last ? Math.min(100, now - last) / 1000 : 0;
    last = now;
    shown = Math.max(shown, Math.min(target + 0.25, shown + 0.06 * step), target);
    shown = Math.min(shown, 0.99);
    fill.style.width = (shown * 100).toFixed(1) + '%';
    splash.setAttribute('aria-valuenow', Math.round(shown * 100));
    requestAnimationFrame(creep);
  }
  requestAnimationFrame(creep);
  // The game shows the splash again while a scene waits for its pictures.
  function showSplash(on) {
    if (on === !splash.hidden) return;
    splash.hidden = !on;
    if (on) {
      last = 0;
      requestAnimationFrame(creep);
    }
  }

  var query = new URLSearchParams(location.search);
  var args = [];
  // No value the game takes is long: an address's megabyte of text would
  // only fill the stack main()'s arguments are copied onto. Clipped, it is
  // refused like any other.
  ['scene', 'after'].forEach(function (k) {
    var v = query.get(k);
    if (v !== null) args.push('--' + k, v.length > 40 ? v.slice(0, 40) + '...' : v);
  });
  // The first scene's art comes and is drawn while the game downloads.
  SugarplumArt.start('art.json', query.get('scene') || '0', function (f) { progress('art', f); });
  var canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      Module.sugarplumStorage = true;
      addRunDependency('storage');
      FS.syncfs(true, function (err) {
        if (err) console.error('sugarplum: saved unlocks could not be read', err);
        removeRunDependency('storage');
      });
      addRunDependency('art');
      SugarplumArt.mount('/gen/art', function () { removeRunDependency('art'); });
    }],
    monitorRunDependencies: function (left) {
      waits = Math.max(waits, left);
      if (waits) progress('start', (waits - left) / waits);
    },
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text);
      if (m && +m[2] > 0) progress('data', m[1] / m[2]);
    },
    // From the game: its first frame is drawn, or a scene waits for its
    // pictures (with how much of the art is read).
    sugarplumFirstFrame: function () { showSplash(false); },
    sugarplumWaiting: function (on, scene) {
      if (on && splash.hidden) {
        // The bar now stands for the rest of the art alone.
        weights = {data: 0, art: 1, start: 0};
        parts = {data: 1, art: 0, start: 1};
        target = shown = 0.04;
      }
      if (on) progress('art', SugarplumArt.progress(scene));
      showSplash(on);
    },
    // Each write of the saved unlocks reaches the browser's storage.
    sugarplumStored: function (ok) {
      if (!ok) console.error('sugarplum: the unlocks could not be saved');
      var s = Module.sugarplum || (Module.sugarplum = {});
      s.saves = (s.saves || 0) + 1;
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.error(t); },
  };
  if ('serviceWorker' in navigator && !query.has('nosw')) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('sugarplum: no offline copy', e);
      });
    });
  }
})();
