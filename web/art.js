// The art arrives as SVG (art.json) and the browser draws each picture the
// first time the game opens it, at the desktop's pixel size. The game reads
// pictures as PNG files, so each sprite is a file in /gen/art whose bytes are
// made when first read: drawn on a canvas and wrapped as an uncompressed
// PNG. Only the picture being read is held; the game keeps its own textures.
'use strict';
var SugarplumArt = (function () {
  // CRC-32 four bytes a step (slicing by four).
  var CRC = new Int32Array(1024);
  for (var n = 0; n < 256; ++n) {
    var c = n;
    for (var k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    CRC[n] = c;
  }
  for (n = 0; n < 256; ++n)
    for (k = 1; k < 4; ++k) CRC[k * 256 + n] = CRC[(CRC[(k - 1) * 256 + n]) & 255] ^ (CRC[(k - 1) * 256 + n] >>> 8);
  function crc32(b, from, to) {
    var c = -1, i = from;
    for (; i + 4 <= to; i += 4) {
      c ^= b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (b[i + 3] << 24);
      c = CRC[768 + (c & 255)] ^ CRC[512 + ((c >>> 8) & 255)] ^ CRC[256 + ((c >>> 16) & 255)] ^ CRC[c >>> 24];
    }
    for (; i < to; ++i) c = CRC[(c ^ b[i]) & 255] ^ (c >>> 8);
    return (c ^ -1) >>> 0;
  }
  function adler32(b) {
    var a = 1, s = 0;
    for (var i = 0; i < b.length;) {
      for (var end = Math.min(b.length, i + 5552); i < end; ++i) s += (a += b[i]);
      a %= 65521;
      s %= 65521;
    }
    return ((s << 16) | a) >>> 0;
  }
  function put32(b, at, v) {
    b[at] = v >>> 24; b[at + 1] = (v >>> 16) & 255; b[at + 2] = (v >>> 8) & 255; b[at + 3] = v & 255;
  }

  // RGBA rows as a PNG with stored (uncompressed) deflate blocks: quick to
  // make and to read, and never kept for long.
  function encodePng(rgba, w, h) {
    var row = w * 4, raw = new Uint8Array((row + 1) * h);
    for (var y = 0; y < h; ++y) raw.set(rgba.subarray(y * row, (y + 1) * row), y * (row + 1) + 1);  // filter 0
    var blocks = Math.max(1, Math.ceil(raw.length / 65535)), idat = 2 + raw.length + blocks * 5 + 4;
    var out = new Uint8Array(8 + 25 + 12 + idat + 12);
    out.set([137, 80, 78, 71, 13, 10, 26, 10]);
    var at = 8;
    function chunkStart(len, type) {
      put32(out, at, len);
      for (var i = 0; i < 4; ++i) out[at + 4 + i] = type.charCodeAt(i);
      at += 8;
      return at - 4;
    }
    function chunkEnd(from) { put32(out, at, crc32(out, from, at)); at += 4; }
    var s = chunkStart(13, 'IHDR');
    put32(out, at, w); put32(out, at + 4, h);
    out.set([8, 6, 0, 0, 0], at + 8);
    at += 13;
    chunkEnd(s);
    s = chunkStart(idat, 'IDAT');
    out[at++] = 0x78; out[at++] = 0x01;
    for (var from = 0; from < raw.length; from += 65535) {
      var len = Math.min(65535, raw.length - from);
      out[at++] = from + len === raw.length ? 1 : 0;
      out[at++] = len & 255; out[at++] = len >>> 8; out[at++] = ~len & 255; out[at++] = (~len >>> 8) & 255;
      out.set(raw.subarray(from, from + len), at);
      at += len;
    }
    put32(out, at, adler32(raw));
    at += 4;
    chunkEnd(s);
    chunkEnd(chunkStart(0, 'IEND'));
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
        bytes = encodePng(draw(img, w, h), w, h);
        held = function () { bytes = null; };
      }
      return bytes;
    }
    var ignore = function () {};
    Object.defineProperty(node, 'contents', {get: contents, set: ignore, configurable: true});
    Object.defineProperty(node, 'usedBytes', {get: function () { return contents().length; }, set: ignore, configurable: true});
  }

  // Makes the files of the SVGs in `bundle` (art.json, or the promise of it
  // the page's download gives); `done` once the pictures that scene `first`
  // names are read. The rest wait for readRest (the game
  // calls it after its first frame, so as not to hold up its start), and
  // are read a few at a time so that the game's frames go on between.
  var complete = false, later = [], read = null, reading = false;
  function mount(bundle, dir, first, done) {
    Promise.resolve(bundle).then(function (bundle) {
      FS.mkdirTree(dir);
      read = function (list) {
        return Promise.all(list.map(function (n) {
          var s = bundle.sprites[n];
          return load(n, s.svg).then(function (img) { if (img) lazyFile(dir + '/' + n + '.png', img, s.w, s.h); });
        }));
      };
      // A start in a later scene (a link to it, a test) reads everything
      // first: such a scene may show what an earlier choice would have made.
      var names = Object.keys(bundle.sprites);
      var wanted = new Set(String(first) === '0' ? bundle.scenes[0] : names);
      later = names.filter(function (n) { return !wanted.has(n); });
      return read(names.filter(function (n) { return wanted.has(n); }));
    }).catch(function (e) {
      complete = true;
      console.error('sugarplum: no art', e);
    }).then(done);
  }

  function readRest() {
    if (!read || reading) return;
    reading = true;
    (function next() {
      var batch = later.splice(0, 8);
      if (!batch.length) return void (complete = true);
      read(batch).then(function () { setTimeout(next, 0); });
    })();
  }

  return {mount: mount, readRest: readRest, complete: function () { return complete; }, encodePng: encodePng};
})();
