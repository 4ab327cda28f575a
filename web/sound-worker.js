// The page's sound worker: makes the game's sounds from the synthesiser's
// parameters (the text of sounds.json, sent by the page) with the game's own
// synthesiser (synth.js and synth.wasm), off the page's main thread. Each
// sound goes back as soon as it is made: {name, rate, peak, samples}, the
// samples as floats in a buffer handed over, not copied; before them
// {ready} once its files are in, after them {done}, or {error} when
// something could not be made.
'use strict';
importScripts('synth.js');

onmessage = function (e) {
  SugarplumSynth().then(function (m) {
    postMessage({ready: true});  // every file of the worker is in
    var text = e.data.params, size = m.lengthBytesUTF8(text) + 1, at = m._malloc(size);
    m.stringToUTF8(text, at, size);
    var count = m._synth_open(at);
    m._free(at);
    var failed = function () { throw new Error(m.UTF8ToString(m._synth_error())); };
    if (count < 0) failed();
    var rate = m._synth_rate();
    for (var k = 0; k < count; ++k) {
      var p = m._synth_make(k);
      if (!p) failed();
      // Read the heap only now: making the sound may have grown it.
      var samples = m.HEAPF32.slice(p >> 2, (p >> 2) + m._synth_frames());
      postMessage({name: m.UTF8ToString(m._synth_name(k)), rate: rate, peak: m._synth_peak(), samples: samples},
                  [samples.buffer]);
    }
    postMessage({done: true});
  }).catch(function (e) {
    postMessage({error: String((e && e.message) || e)});
  });
};
