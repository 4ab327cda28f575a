// The art arrives as SVG (art.json) and the browser draws each picture at
// the desktop's pixel size; the big ones, slow to draw on the page's
// thread, arrive as the desktop's PNGs in packs after the first frame and a
// worker decodes them beside the page. The game reads pictures as files, so
// each sprite is a file in /gen/art: its pixels (the game's raw picture
// form) the first time the game reads it, with nothing to encode or decode
// between; after that, drawn again or the PNG's bytes. Pixels are held only
// until the game has read them.
'use strict';
var SugarplumArt = (function () {
  // "RGBA", width and height (32-bit little-endian), then the rows.
  var HEADER = 12;
  function rawPicture(rgba, w, h) {
    var out = new Uint8Array(HEADER + w * h * 4), words = new DataView(out.buffer);
    out.set([82, 71, 66, 65]);
    words.setUint32(4, w, true);
    words.setUint32(8, h, true);
    out.set(rgba.subarray(0, w * h * 4), HEADER);
    return out;
  }

  var canvas = null, ctx = null;
  function draw(img, w, h) {
    if (!canvas) {
      canvas = document.createElement('canvas');
      ctx = canvas.getContext('2d', {willReadFrequently: true});
    }
    canvas.width = w;
    canvas.height = h;
    ctx.clearRect(0, 0, w, h);
    ctx.drawImage(img, 0, 0, w, h);
    return ctx.getImageData(0, 0, w, h).data;
  }

  function load(name, svg) {
    var img = new Image();
    img.src = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
    return img.decode().then(function () { return img; }, function () {
      console.error('sugarplum: the picture ' + name + ' could not be read');
      return null;
    });
  }

  // Each picture: its size, and what makes its bytes (an SVG image drawn,
  // or a PNG) with the pixels made ahead while they wait to be read.
  var pictures = {};
  // Pixels made ahead and not read yet: at most this much is held (the
  // menu's own, drawn before its first frame, besides).
  var AHEAD_BYTES = 24 << 20, aheadHeld = 0;
  function keep(p, raw, menu) {
    p.raw = raw;
    p.counted = !menu;
    if (!menu) aheadHeld += raw.length;
  }
  function bytesOf(p) {
    p.readOnce = true;
    var raw = p.raw;
    if (raw) {
      p.raw = null;
      if (p.counted) aheadHeld -= raw.length;
      decodeNext();
      return raw;
    }
    return p.png || rawPicture(draw(p.img, p.w, p.h), p.w, p.h);
  }

  // A file whose bytes are made when read; nothing writes to the art. Only
  // the picture read last is held (the game may look at it twice).
  var held = null;
  function lazyFile(path, p) {
    FS.writeFile(path, new Uint8Array(0));
    var node = FS.lookupPath(path).node, bytes = null;
    function contents() {
      if (!bytes) {
        if (held) held();
        bytes = bytesOf(p);
        held = function () { bytes = null; };
      }
      return bytes;
    }
    var ignore = function () {};
    Object.defineProperty(node, 'contents', {get: contents, set: ignore, configurable: true});
    Object.defineProperty(node, 'usedBytes', {get: function () { return contents().length; }, set: ignore, configurable: true});
  }

  // The worker: the big pictures' PNGs decoded beside the page, so that its
  // thread only takes their pixels, each in the game's raw picture form and
  // its buffer handed over rather than copied. Straight alpha and no colour
  // conversion: the game takes the bytes as the desktop's PNG has them. Its
  // code goes as text with rawPicture: no file of its own to download.
  function decoder() {
    var canvas = null, ctx = null;
    onmessage = function (e) {
      createImageBitmap(new Blob([e.data.png], {type: 'image/png'}),
                        {premultiplyAlpha: 'none', colorSpaceConversion: 'none'}).then(function (bitmap) {
        var w = bitmap.width, h = bitmap.height;
        if (!canvas) {
          canvas = new OffscreenCanvas(w, h);
          ctx = canvas.getContext('2d', {willReadFrequently: true});
        }
        canvas.width = w;
        canvas.height = h;
        ctx.clearRect(0, 0, w, h);
        ctx.drawImage(bitmap, 0, 0);
        bitmap.close();
        var raw = rawPicture(ctx.getImageData(0, 0, w, h).data, w, h);
        postMessage({raw: raw.buffer}, [raw.buffer]);
      }).catch(function (err) { postMessage({error: String(err)}); });
    };
  }

  // The PNGs go to the worker one at a time in the order they came (the
  // scenes'), while what it has made and the game not read fits
  // AHEAD_BYTES. Without a worker the game decodes the PNG itself.
  var worker, decoding = null, toDecode = [];
  function decodeNext() {
    if (decoding || worker === null || aheadHeld >= AHEAD_BYTES) return;
    var p;
    do p = toDecode.shift(); while (p && p.readOnce);
    if (!p) return;
    if (!worker) {
      try {
        var code = "'use strict';var HEADER = " + HEADER + ';' + rawPicture + '(' + decoder + ')();';
        worker = new Worker(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
      } catch (e) {
        worker = null;
        return;
      }
      worker.onmessage = function (e) {
        var p = decoding;
        decoding = null;
        if (e.data.raw && !p.readOnce) keep(p, new Uint8Array(e.data.raw));
        else if (e.data.error) console.warn('sugarplum: the picture ' + p.name + ' was not decoded: ' + e.data.error);
        decodeNext();
      };
      worker.onerror = function (e) {
        console.warn('sugarplum: no worker for the pictures', e.message || e);
        worker.terminate();
        worker = null;
        decoding = null;
        toDecode = [];
      };
    }
    decoding = p;
    var png = p.png.slice();
    worker.postMessage({png: png.buffer}, [png.buffer]);
  }

  // Draws the SVGs of `bundle` (art.json, or the promise of it the page's
  // download gives) that scene `first` names, as soon as the page starts:
  // the game's own download goes on meanwhile, and the menu's pictures are
  // drawn into pixels until `until` (the game's code compiled), so that its
  // first frame only copies them. `progress` gets the part of them loaded
  // so far; `download(name)` gives the promise of a file's bytes (no name:
  // the pack of text pictures). A start in a later scene (a link to it, a
  // test) reads everything first: such a scene may show what an earlier
  // choice would have made.
  var complete = false, laterSvg = [], packs = [], total = 0, readCount = 0, artDir = '';
  var firstRead = null, neededBy = {}, missing = {}, firstShown = {}, textPack = null, fetchFile = null;
  var packed = false, reading = false, allIn = null, allInNow = null, sprites = {};
  function start(bundle, first, progress, download, until) {
    fetchFile = download;
    var all = String(first) !== '0';
    allIn = new Promise(function (resolve) { allInNow = resolve; });
    firstRead = Promise.resolve(bundle).then(function (bundle) {
      sprites = bundle.sprites;
      packs = (bundle.packs || []).map(function (p) { return {file: p.file, names: p.names, bytes: null}; });
      var names = Object.keys(sprites);
      var wanted = new Set(all ? names : bundle.scenes[0]);
      // The rest in the order of the scenes that first show them: a scene
      // is ready once every picture of it and of the scenes before it is
      // read (a later scene of a line may show what an earlier one made).
      // What no scene's list names (a name the code puts together) comes
      // first, and every scene waits for it.
      firstShown = {};
      Object.keys(bundle.scenes).sort(function (a, b) { return a - b; }).forEach(function (k) {
        bundle.scenes[k].forEach(function (n) { if (!(n in firstShown)) firstShown[n] = +k; });
      });
      var later = names.filter(function (n) { return !wanted.has(n); }).sort(function (a, b) {
        return shownIn(a) - shownIn(b) || (a < b ? -1 : a > b ? 1 : 0);
      });
      neededBy = {};
      missing = {};
      Object.keys(bundle.scenes).forEach(function (k) {
        neededBy[k] = later.filter(function (n) { return shownIn(n) <= +k; }).length;
      });
      waitingFor = new Set(later);
      later.forEach(function (n) { missing[shownIn(n)] = (missing[shownIn(n)] || 0) + 1; });
      laterSvg = later.filter(function (n) { return !sprites[n].pixels; });
      total = names.length;
      // A later scene may show any of them from its first frame.
      if (all) textPack = Promise.all([fetchText()].concat(packs.map(fetchPack)));
      var now = names.filter(function (n) { return wanted.has(n) && !sprites[n].pixels; }), got = 0;
      return Promise.all(now.map(function (n) {
        return load(n, sprites[n].svg).then(function (img) {
          ++readCount;
          if (progress) progress(++got / now.length);
          return picture(n, img);
        });
      }));
    });
    firstRead.catch(function () {});  // reported by mount
    if (!all) firstRead.then(function (got) { drawWhileWaiting(got, until); });
  }
  // The menu's pictures drawn into pixels, the biggest first, a task each,
  // until the game's code is in (`until`): from then on the page's thread is
  // the game's start, and what is left is drawn when the game reads it.
  function drawWhileWaiting(got, until) {
    var stop = false;
    Promise.resolve(until).then(function () { stop = true; }, function () { stop = true; });
    var left = got.filter(function (p) { return p.img; }).sort(function (a, b) { return b.w * b.h - a.w * a.h; });
    (function next() {
      var p = left.shift();
      if (stop || !p) return;
      if (!p.readOnce) keep(p, rawPicture(draw(p.img, p.w, p.h), p.w, p.h), true);
      setTimeout(next, 0);
    })();
  }
  function missingUpTo(k) {
    return Object.keys(missing).reduce(function (t, f) { return t + (+f <= +k ? missing[f] : 0); }, 0);
  }
  function shownIn(n) { return firstShown[n] ?? -1; }
  var waitingFor = new Set();
  function done(n) {
    if (waitingFor.delete(n)) --missing[shownIn(n)];
    ++readCount;
  }
  function picture(n, img) {
    return pictures[n] = {name: n, w: sprites[n].w, h: sprites[n].h, img: img, png: null, raw: null, readOnce: false};
  }
  function fetchText() {
    return fetchFile().catch(function (e) {
      console.error('sugarplum: pictures missing', e);
      return null;
    });
  }
  // A pack's download (retried by the page until it comes).
  function fetchPack(pack) {
    return pack.bytes || (pack.bytes = fetchFile(pack.file));
  }

  // Makes the files in `dir` once the first scene's pictures are drawn,
  // then `done`. The rest wait for readRest (the game calls it after its
  // first frame, so as not to hold up its start).
  function mount(dir, done) {
    artDir = dir;
    firstRead.then(function (got) {
      return (textPack || Promise.resolve(null)).then(function (packs) { return [got, packs]; });
    }).then(function (both) {
      FS.mkdirTree(dir);
      if (both[1]) {
        if (both[1][0]) unpack(both[1][0], dir);
        packed = true;
        packs.forEach(function (pack, i) { registerPack(pack, both[1][i + 1]); });
      }
      both[0].forEach(function (p) { if (p.img) lazyFile(dir + '/' + p.name + '.png', p); });
    }).catch(function (e) {
      complete = true;
      console.error('sugarplum: no art', e);
    }).then(done);
  }

  // The pictures of a pack become files of their PNGs, and go to the
  // worker in their order.
  function registerPack(pack, buffer) {
    var files = openPack(buffer);
    pack.names.forEach(function (n) {
      var png = files['art/' + n + '.png'];
      if (!png) return void console.error('sugarplum: the picture ' + n + ' is not in ' + pack.file);
      var p = picture(n, null);
      p.png = png;
      lazyFile(artDir + '/' + n + '.png', p);
      toDecode.push(p);
      done(n);
    });
    pack.done = true;
    decodeNext();
  }

  // A pack of pictures (tools/art/web_art.py --pack): its files by path.
  function openPack(buffer) {
    var bytes = new Uint8Array(buffer), words = new DataView(buffer);
    if (bytes.length < 8 || String.fromCharCode.apply(null, bytes.subarray(0, 4)) !== 'PICS')
      throw new Error('not a pack of pictures');
    var length = words.getUint32(4, true), from = 8 + length, files = {};
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, from)));
    Object.keys(index).forEach(function (path) {
      var at = from + index[path][0];
      files[path] = bytes.subarray(at, at + index[path][1]);
    });
    return files;
  }
  // The pictures with text that the first frame does not show, in one file:
  // each becomes a file beside the others.
  function unpack(buffer, dir) {
    var files = openPack(buffer);
    return Object.keys(files).map(function (path) {
      FS.writeFile(dir + '/' + path.split('/').pop(), files[path]);
      return path;
    });
  }

  // After the first frame: the text pictures, then the big pictures' packs
  // one after another in the scenes' order, and meanwhile the SVGs, each
  // loaded and then drawn in a frame with time to spare (pace).
  function readRest() {
    if (reading || !firstRead) return;
    reading = true;
    // The menu's pictures its first frame did not show are drawn if needed.
    Object.keys(pictures).forEach(function (n) {
      if (pictures[n].raw && !pictures[n].counted) pictures[n].raw = null;
    });
    var text = packed ? Promise.resolve() : fetchText().then(function (b) { if (b) unpack(b, artDir); });
    var big = text.then(function () {
      packed = true;
      return packs.reduce(function (before, pack) {
        return before.then(function () {
          if (pack.done) return;
          return fetchPack(pack).then(function (b) { registerPack(pack, b); }).catch(function (e) {
            console.error('sugarplum: pictures missing from ' + pack.file, e);
          });
        });
      }, Promise.resolve());
    });
    big.then(function () { allInNow(); });
    var small = new Promise(function (finished) {
      function next() {
        var n = laterSvg.shift();
        if (n === undefined) return void finished();
        pace(function () {
          return load(n, sprites[n].svg).then(function (img) {
            var p = picture(n, img);
            if (img) lazyFile(artDir + '/' + n + '.png', p);
            done(n);
          });
        }, next);
      }
      next();
    });
    Promise.all([big, small]).then(function () { complete = true; });
  }

  // Art work runs just after one of the game's frames: when that frame left
  // time for it, or, for a job bigger than a frame's spare time (loading an
  // SVG on a slow phone is), when the art's share of the time since
  // (SHARE) covers it: a job then costs the game a frame now and then, and
  // the reading still goes on however slow the frames are.
  var FRAME_MS = 1000 / 60, SHARE = 0.15, MOST_CREDIT = 50, jobs = [], pacing = false;
  var jobCost = 4, credit = 0, lastFrame = 0;
  function pace(job, then) {
    jobs.push([job, then]);
    if (!pacing) {
      pacing = true;
      requestAnimationFrame(frame);
    }
  }
  function frame(at) {
    credit = Math.min(MOST_CREDIT, credit + (lastFrame ? at - lastFrame : FRAME_MS) * SHARE);
    lastFrame = at;
    setTimeout(function () {
      var room = performance.now() - at + jobCost < FRAME_MS * 0.8;
      if (jobs.length && (room || credit >= jobCost)) {
        var j = jobs.shift(), t0 = performance.now();
        Promise.resolve(j[0]()).then(function () {
          // A load ends in tasks of its own: its cost is counted to the end.
          var cost = Math.min(200, performance.now() - t0);
          credit = Math.max(-MOST_CREDIT, credit - cost);
          jobCost = 0.7 * jobCost + 0.3 * cost;
          if (j[1]) j[1]();
          requestAnimationFrame(frame);
        });
        return;
      }
      if (jobs.length) requestAnimationFrame(frame);
      else {
        pacing = false;
        lastFrame = 0;
      }
    }, 0);
  }

  return {
    start: start, mount: mount, readRest: readRest, rawPicture: rawPicture, unpack: unpack,
    complete: function () { return complete; },
    // The pictures whose pixels are made and not read yet; whether the
    // worker has more to make.
    held: function () {
      return {names: Object.keys(pictures).filter(function (n) { return pictures[n].raw; }),
              decoding: !!decoding || (worker !== null && toDecode.length > 0 && aheadHeld < AHEAD_BYTES)};
    },
    // Every pack is in (the page's offline copy then takes them from the
    // browser's cache).
    downloaded: function () { return allIn; },
    // Whether scene `k` may show: its pictures and those before it are read.
    ready: function (k) {
      return complete || (packed && k in neededBy && missingUpTo(k) === 0);
    },
    // The part read of what scene `k` waits for (of all the art without `k`).
    progress: function (k) {
      if (k in neededBy) return neededBy[k] ? Math.min(1, 1 - missingUpTo(k) / neededBy[k]) : 1;
      return total ? readCount / total : 0;
    },
  };
})();
