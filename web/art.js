// The art arrives as SVG (art.json) and the browser draws each picture the
// first time the game opens it, at the desktop's pixel size. The game reads
// pictures as files, so each sprite is a file in /gen/art whose bytes are
// made when first read: drawn on a canvas and handed over as its pixels
// (the game's raw picture form), with nothing to encode or decode between.
// Only the picture being read is held; the game keeps its own textures.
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

  // A file whose bytes are drawn when read; nothing writes to the art.
  var held = null;
  function lazyFile(path, img, w, h) {
    FS.writeFile(path, new Uint8Array(0));
    var node = FS.lookupPath(path).node, bytes = null;
    function contents() {
      if (!bytes) {
        if (held) held();
        bytes = rawPicture(draw(img, w, h), w, h);
        held = function () { bytes = null; };
      }
      return bytes;
    }
    var ignore = function () {};
    Object.defineProperty(node, 'contents', {get: contents, set: ignore, configurable: true});
    Object.defineProperty(node, 'usedBytes', {get: function () { return contents().length; }, set: ignore, configurable: true});
  }

  // Draws the SVGs of `bundle` (art.json, or the promise of it the page's
  // download gives) that scene `first` names, as soon as the page starts:
  // the game's own download goes on meanwhile. `progress` gets the part of
  // them drawn so far; `pictures` downloads the pack of text pictures. A
  // start in a later scene (a link to it, a test) reads everything first:
  // such a scene may show what an earlier choice would have made.
  var complete = false, later = [], read = null, reading = false, total = 0, readCount = 0, artDir = '';
  var firstRead = null, neededBy = {}, laterRead = 0, packed = false, packRead = null, fetchPack = null;
  function start(bundle, first, progress, pictures) {
    fetchPack = pictures;
    // A later scene may show any of them from its first frame.
    if (String(first) !== '0') {
      packRead = fetchPack().catch(function (e) {
        console.error('sugarplum: pictures missing', e);
        return null;
      });
    }
    firstRead = Promise.resolve(bundle).then(function (bundle) {
      var names = Object.keys(bundle.sprites);
      var wanted = new Set(String(first) === '0' ? bundle.scenes[0] : names);
      // The rest in the order of the scenes that first show them: a scene
      // is ready once every picture of it and of the scenes before it is
      // read (a later scene of a line may show what an earlier one made).
      // What no scene's list names (a name the code puts together) comes
      // first, and every scene waits for it.
      var firstShown = {};
      Object.keys(bundle.scenes).sort(function (a, b) { return a - b; }).forEach(function (k) {
        bundle.scenes[k].forEach(function (n) { if (!(n in firstShown)) firstShown[n] = +k; });
      });
      later = names.filter(function (n) { return !wanted.has(n); }).sort(function (a, b) {
        return (firstShown[a] ?? -1) - (firstShown[b] ?? -1) || (a < b ? -1 : a > b ? 1 : 0);
      });
      neededBy = {};
      Object.keys(bundle.scenes).forEach(function (k) {
        neededBy[k] = later.filter(function (n) { return (firstShown[n] ?? -1) <= +k; }).length;
      });
      total = names.length;
      var now = names.filter(function (n) { return wanted.has(n); }), got = 0;
      return Promise.all(now.map(function (n) {
        return load(n, bundle.sprites[n].svg).then(function (img) {
          ++readCount;
          if (progress) progress(++got / now.length);
          return [n, img];
        });
      })).then(function (images) { return {bundle: bundle, images: images}; });
    });
    firstRead.catch(function () {});  // reported by mount
  }

  // Makes the files in `dir` once the first scene's pictures are drawn,
  // then `done`. The rest wait for readRest (the game calls it after its
  // first frame, so as not to hold up its start).
  function mount(dir, done) {
    artDir = dir;
    firstRead.then(function (got) {
      return (packRead || Promise.resolve(null)).then(function (pack) { return [got, pack]; });
    }).then(function (both) {
      var got = both[0];
      FS.mkdirTree(dir);
      if (both[1]) {
        unpack(both[1], dir);
        packed = true;
      }
      var sprites = got.bundle.sprites;
      function file(n, img) {
        if (img) lazyFile(dir + '/' + n + '.png', img, sprites[n].w, sprites[n].h);
      }
      got.images.forEach(function (p) { file(p[0], p[1]); });
      read = function (n) {
        return load(n, sprites[n].svg).then(function (img) {
          file(n, img);
          ++readCount;
        });
      };
    }).catch(function (e) {
      complete = true;
      console.error('sugarplum: no art', e);
    }).then(done);
  }

  // The pictures with text that the first frame does not show, in one file
  // (tools/art/web_art.py --pack): each becomes a file beside the others.
  function unpack(buffer, dir) {
    var bytes = new Uint8Array(buffer), words = new DataView(buffer);
    if (bytes.length < 8 || String.fromCharCode.apply(null, bytes.subarray(0, 4)) !== 'PICS')
      throw new Error('not a pack of pictures');
    var length = words.getUint32(4, true), from = 8 + length;
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, from)));
    return Object.keys(index).map(function (path) {
      var at = from + index[path][0];
      FS.writeFile(dir + '/' + path.split('/').pop(), bytes.subarray(at, at + index[path][1]));
      return path;
    });
  }
  // The packed pictures first, then one SVG a frame, each just after a
  // frame is drawn, so that the game's frames go on at their pace while the
  // art is read.
  function readRest() {
    if (!read || reading) return;
    reading = true;
    function next() {
      var n = later.shift();
      if (n === undefined) return void (complete = true);
      read(n).then(function () {
        ++laterRead;
        requestAnimationFrame(function () { setTimeout(next, 0); });
      });
    }
    (packed ? Promise.resolve() : fetchPack().then(function (b) { unpack(b, artDir); })).catch(function (e) {
      console.error('sugarplum: pictures missing', e);
    }).then(function () {
      packed = true;
      next();
    });
  }

  return {
    start: start, mount: mount, readRest: readRest, rawPicture: rawPicture, unpack: unpack,
    complete: function () { return complete; },
    // Whether scene `k` may show: its pictures and those before it are read.
    ready: function (k) {
      return complete || (packed && k in neededBy && laterRead >= neededBy[k]);
    },
    // The part read of what scene `k` waits for (of all the art without `k`).
    progress: function (k) {
      if (k in neededBy) return neededBy[k] ? Math.min(1, laterRead / neededBy[k]) : 1;
      return total ? readCount / total : 0;
    },
  };
})();
