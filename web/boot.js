// Starts the game: the query's scene and pause moment as arguments, the
// browser's storage mounted at /data and the art (art.js) at /gen/art before
// main() runs, and the service worker that keeps the game for offline play.
'use strict';
(function () {
  var query = new URLSearchParams(location.search);
  var args = [];
  // No value the game takes is long: an address's megabyte of text would
  // only fill the stack main()'s arguments are copied onto. Clipped, it is
  // refused like any other.
  ['scene', 'after'].forEach(function (k) {
    var v = query.get(k);
    if (v !== null) args.push('--' + k, v.length > 40 ? v.slice(0, 40) + '...' : v);
  });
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
      SugarplumArt.mount('art.json', '/gen/art', query.get('scene') || '0', function () { removeRunDependency('art'); });
    }],
    onRuntimeInitialized: function () {
      var note = document.getElementById('note');
      if (note) note.remove();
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
