// Starts the game: downloads what it needs (retried, and a picture with a
// button to try again when a file cannot come), the query's scene and pause
// moment as arguments, the browser's storage mounted at /data and the art
// (art.js) at /gen/art before main() runs, and, once the game runs, the
// service worker that keeps it for offline play. Until the first frame the
// page's own splash shows the downloads filling its bar.
'use strict';
(function () {
  // --- the splash's bar ----------------------------------------------------------
  // The bar: the files' bytes, the first scene's pictures and what the
  // game's start waits for, and a slow creep between reports so that it
  // never stands still for long.
  var splash = document.getElementById('splash'), fill = document.getElementById('fill');
  var parts = {'sugarplum.wasm': 0, 'sugarplum.data': 0, 'sugarplum.js': 0, 'art.json': 0, art: 0, start: 0};
  var weights = {'sugarplum.wasm': 0.25, 'sugarplum.data': 0.15, 'sugarplum.js': 0.05, 'art.json': 0.1, art: 0.15,
                 start: 0.3};
  var shown = 0.04, target = 0.04, last = 0, waits = 0;
  function progress(part, fraction) {
    parts[part] = Math.max(parts[part] || 0, Math.min(1, fraction));
    target = 0.04 + 0.96 * Object.keys(weights).reduce(function (t, k) { return t + weights[k] * (parts[k] || 0); }, 0);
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
  // The game shows the splash again while a scene waits for its pictures;
  // the could-not-load picture takes its place while a file cannot come.
  var splashWanted = true;
  function showSplash(on) {
    splashWanted = on;
    on = on && !failed;
    if (on === !splash.hidden) return;
    splash.hidden = !on;
    if (on) {
      last = 0;
      requestAnimationFrame(creep);
    }
  }

  // --- downloads ---------------------------------------------------------------
  // A host answering 503 for a moment or a link that drops is common on a
  // phone: each file is asked for again after 0.5, 1, 2 and 4 s. When it
  // still cannot come, the page shows a picture (a child cannot read an
  // error) with a button that starts the asking again; the game waits.
  var DELAYS = [500, 1000, 2000, 4000];
  var stalled = [];
  // `use` turns the answer into what the game takes; a failure there (a
  // truncated file that does not compile or parse) counts as a failed
  // download too. The bar hears of the bytes as they come.
  function download(name, use) {
    return new Promise(function (resolve) {
      var tries = 0;
      function attempt() {
        fetch(name).then(function (r) {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          return use(counted(name, r));
        }).then(function (got) {
          progress(name, 1);
          resolve(got);
        }, function (e) {
          if (tries < DELAYS.length) return void setTimeout(attempt, DELAYS[tries++]);
          console.warn('sugarplum: ' + name + ' could not be downloaded: ' + e);
          tries = 0;
          stalled.push(attempt);
          couldNotLoad(true);
        });
      }
      attempt();
    });
  }
  // The same answer, its bytes counted on the way. A compressed answer's
  // length is not that of the bytes it gives: it reports only once it is in.
  function counted(name, r) {
    var length = +r.headers.get('Content-Length');
    if (!length || r.headers.get('Content-Encoding') || !r.body || !window.TransformStream) return r;
    var got = 0;
    var body = r.body.pipeThrough(new TransformStream({
      transform: function (chunk, out) {
        got += chunk.byteLength;
        progress(name, got / length);
        out.enqueue(chunk);
      },
    }));
    return new Response(body, {status: r.status, statusText: r.statusText, headers: r.headers});
  }
  function tryAgain() {
    couldNotLoad(false);
    stalled.splice(0).forEach(function (attempt) { attempt(); });
  }

  // A donut fallen asleep, and under it a big round button with a turning
  // arrow.
  var PICTURE =
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 240" aria-hidden="true" style="width:min(300px,80vw,50vh);height:auto">' +
    '<g stroke="#5b3445" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">' +
    '<ellipse cx="150" cy="212" rx="96" ry="12" fill="#1f1824" stroke="none"/>' +
    '<circle cx="150" cy="120" r="92" fill="#d98a5b"/>' +
    '<path d="M66 112c8-40 44-68 84-68s76 28 84 68c-10 22-30 16-40 30-14 18-30 4-44 16-14-12-30 2-44-16-10-14-30-8-40-30z" fill="#f3a0b8"/>' +
    '<circle cx="150" cy="120" r="30" fill="#2e2434"/>' +
    '</g>' +
    '<ellipse cx="108" cy="72" rx="26" ry="12" fill="#fff" opacity=".4" transform="rotate(-35 108 72)"/>' +
    '<g stroke-width="8" stroke-linecap="round">' +
    '<path d="M96 92l14 4M204 84l-12 8M120 62l12-6M178 58l10 8" stroke="#7ad0e8"/>' +
    '<path d="M88 134l10-6M206 128l-8-10M140 70l14 2" stroke="#f7d35c"/>' +
    '</g>' +
    '<g fill="none" stroke="#5b3445" stroke-width="5" stroke-linecap="round">' +
    '<path d="M106 168q10 8 20 0M174 168q10 8 20 0"/>' +
    '</g>' +
    '<ellipse cx="150" cy="190" rx="7" ry="8" fill="#5b3445"/>' +
    '<g fill="#f6e6d6" opacity=".8"><circle cx="240" cy="40" r="6"/><circle cx="258" cy="20" r="9"/></g>' +
    '</svg>';
  var BUTTON =
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120" width="120" height="120" aria-hidden="true">' +
    '<circle cx="60" cy="62" r="52" fill="#5f9a3c" stroke="#5b3445" stroke-width="5"/>' +
    '<circle cx="57" cy="57" r="47" fill="#8ccf5e"/>' +
    '<ellipse cx="40" cy="36" rx="16" ry="8" fill="#fff" opacity=".45" transform="rotate(-35 40 36)"/>' +
    '<path d="M69 36.2A24 24 0 1 1 48.8 34.4" fill="none" stroke="#fff" stroke-width="10" stroke-linecap="round"/>' +
    '<path d="M62 29.6L52.5 44.7 45.1 24.1z" fill="#fff" stroke="#fff" stroke-width="5" stroke-linejoin="round"/>' +
    '</svg>';
  var failed = null;
  function couldNotLoad(show) {
    if (!show) {
      if (failed) failed.remove();
      failed = null;
      showSplash(splashWanted);
      return;
    }
    if (failed) return;
    failed = document.createElement('div');
    failed.id = 'could-not-load';
    failed.style.cssText = 'position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;align-items:center;' +
      'justify-content:center;gap:24px;background:#2e2434;touch-action:manipulation';
    failed.innerHTML = PICTURE + '<button id="try-again" aria-label="Try again" style="width:120px;height:120px;' +
      'padding:0;border:0;background:none;cursor:pointer;-webkit-tap-highlight-color:transparent">' + BUTTON + '</button>';
    var button = failed.querySelector('button');
    button.style.transition = 'transform 0.1s';
    var press = function (down) { button.style.transform = down ? 'scale(0.9)' : ''; };
    button.addEventListener('pointerdown', function () { press(true); });
    ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (t) { button.addEventListener(t, function () { press(false); }); });
    button.addEventListener('click', tryAgain);
    document.body.appendChild(failed);
    showSplash(splashWanted);
  }

  // All at once. The engine's script runs once the packed data is in (it
  // takes the data as it starts); the WebAssembly compiles while it
  // downloads; the first scene's art is drawn meanwhile.
  var wasm = download('sugarplum.wasm', function (r) {
    if (WebAssembly.compileStreaming && /^application\/wasm\b/.test(r.headers.get('Content-Type') || ''))
      return WebAssembly.compileStreaming(r);
    return r.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
  });
  var data = download('sugarplum.data', function (r) { return r.arrayBuffer(); });
  var engine = download('sugarplum.js', function (r) { return r.text(); });
  var art = download('art.json', function (r) { return r.json(); });
  // The packs of pictures are asked for by the art once the menu shows.
  function pictures(name) {
    return download(name || 'pictures.bin', function (r) { return r.arrayBuffer(); });
  }
  // The sound worker's files come after the first frame too: the offline
  // copy waits for them as for the pack, and takes them from the browser's
  // cache rather than downloading them a second time.
  var soundsIn, soundFiles = new Promise(function (resolve) { soundsIn = resolve; });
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
  SugarplumArt.start(art, query.get('scene') || '0', function (f) { progress('art', f); }, pictures, wasm);
  var canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // The drawing context costs a slow phone a tenth of a second to make:
  // made now, while the page waits for the game's code, the game's own
  // request (with the same attributes) gets it ready-made.
  try {
    canvas.getContext('webgl2', {alpha: false, depth: false, stencil: false, antialias: false,
                                 premultipliedAlpha: true, preserveDrawingBuffer: true});
  } catch (e) {}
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
    instantiateWasm: function (imports, receive) {
      wasm.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function (e) { console.error('sugarplum: the game could not start', e); });
      return {};
    },
    onRuntimeInitialized: function () { Promise.all([SugarplumArt.downloaded(), soundFiles]).then(offlineCopy); },
    sugarplumSoundFiles: function () { soundsIn(); },
    // From the game: its first frame is drawn, or a scene waits for its
    // pictures (with how much of the art is read).
    sugarplumFirstFrame: function () { showSplash(false); },
    sugarplumWaiting: function (on, scene) {
      if (on && splash.hidden) {
        // The bar now stands for the rest of the art alone.
        weights = {art: 1};
        parts = {art: 0};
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
  Promise.all([data, engine]).then(function (got) {
    Module.getPreloadedPackage = function () { return got[0]; };
    // Run at once, as the page's own script: a script element would wait
    // its turn behind the pictures being read.
    (0, eval)(got[1]);
  });

  // The worker is registered once the game runs and the page has every file
  // (the pack comes last): it then keeps what the page has just downloaded,
  // from the browser's cache, instead of downloading the game a second time
  // beside it.
  function offlineCopy() {
    if (!('serviceWorker' in navigator) || query.has('nosw')) return;
    var register = function () {
      navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(function (e) {
        console.warn('sugarplum: no offline copy', e);
      });
    };
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  }
})();
