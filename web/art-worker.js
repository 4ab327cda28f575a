// Decodes the big pictures (PNGs, from art.js) beside the page, so that its
// thread only takes their pixels: each comes back in the game's raw picture
// form, its buffer handed over rather than copied. Straight alpha and no
// colour conversion: the game takes the bytes as the desktop's PNG has them.
'use strict';
importScripts('art.js');
var canvas = null, ctx = null;
onmessage = function (e) {
  var m = e.data;
  createImageBitmap(new Blob([m.png], {type: 'image/png'}), {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})
    .then(function (bitmap) {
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
      var raw = SugarplumArt.rawPicture(ctx.getImageData(0, 0, w, h).data, w, h);
      postMessage({id: m.id, raw: raw.buffer}, [raw.buffer]);
    })
    .catch(function (err) { postMessage({id: m.id, error: String(err)}); });
};
