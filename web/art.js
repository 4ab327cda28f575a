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

  // Fetches the SVGs and makes the files; `done` once the pictures that
  // scene `first` names are read, `progress` with the part of them read so
  // far. The rest wait for readRest (the game calls it after its first
  // frame, so as not to hold up its start).
  var complete = false, later = [], read = null, reading = false, total = 0, readCount = 0, artDir = '';
  function mount(url, dir, first, done, progress) {
    artDir = dir;
    fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.json();
    }).then(function (bundle) {
      FS.mkdirTree(dir);
      read = function (n) {
        var s = bundle.sprites[n];
        return load(n, s.svg).then(function (img) {
          if (img) lazyFile(dir + '/' + n + '.png', img, s.w, s.h);
          ++readCount;
        });
      };
      // A start in a later scene (a link to it, a test) reads everything
      // first: such a scene may show what an earlier choice would have made.
      var names = Object.keys(bundle.sprites);
      var wanted = new Set(String(first) === '0' ? bundle.scenes[0] : names);
      later = names.filter(function (n) { return !wanted.has(n); });
      total = names.length;
      var now = names.filter(function (n) { return wanted.has(n); }), got = 0;
      return Promise.all(now.map(function (n) {
        return read(n).then(function () { if (progress) progress(++got / now.length); });
      }));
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
  var packUrl = 'pictures.bin';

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
        requestAnimationFrame(function () { setTimeout(next, 0); });
      });
    }
    fetch(packUrl).then(function (r) {
      if (!r.ok) throw new Error(packUrl + ': ' + r.status);
      return r.arrayBuffer();
    }).then(function (b) { unpack(b, artDir); }).catch(function (e) {
      console.error('sugarplum: pictures missing', e);
    }).then(next);
  }

  return {
    mount: mount, readRest: readRest, rawPicture: rawPicture, unpack: unpack,
    complete: function () { return complete; },
    progress: function () { return total ? readCount / total : 0; },
  };
})();
