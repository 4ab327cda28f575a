// sugarplum_soundworker: the game's synthesiser for the browser page, in a
// WebAssembly module of its own that web/sound-worker.js runs in a Web
// Worker, so that making the sounds never holds up the game's frames (and
// the game's own module does not carry the synthesiser).
//
// The worker opens the parameter file's text, then makes one sound after
// another, the short ones first (a tap wants its sound before the music
// does), each as the floats a Web Audio buffer holds: the desktop's WAV
// samples over 32768, with their peak for the game's limiter.
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/wav.h"
#include "synth/synth.h"

namespace {

std::unique_ptr<synth::SoundSet> sounds;
std::vector<size_t> order;
std::vector<float> made;
float peak = 0;
std::string error;

}  // namespace

extern "C" {

// How many sounds there are to make, or -1 (see synth_error).
EMSCRIPTEN_KEEPALIVE int synth_open(const char* params) {
  try {
    sounds = std::make_unique<synth::SoundSet>(params, "sounds.json");
  } catch (const std::exception& e) {
    error = e.what();
    return -1;
  }
  order.resize(sounds->size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [](size_t a, size_t b) { return sounds->length(a) < sounds->length(b); });
  return int(order.size());
}

EMSCRIPTEN_KEEPALIVE const char* synth_error() { return error.c_str(); }
EMSCRIPTEN_KEEPALIVE int synth_rate() { return sounds->rate(); }
EMSCRIPTEN_KEEPALIVE const char* synth_name(int k) { return sounds->name(order.at(size_t(k))).c_str(); }

// The k-th sound's samples, synth_frames() of them, until the next call; or
// null when it cannot be made (see synth_error).
EMSCRIPTEN_KEEPALIVE const float* synth_make(int k) {
  platform::Wav w;
  try {
    w.samples = sounds->make(order.at(size_t(k))).samples;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  w.channels = 1;
  peak = platform::peakOf(w);
  made.resize(w.samples.size());
  std::transform(w.samples.begin(), w.samples.end(), made.begin(), [](int16_t s) { return float(s) / 32768.f; });
  return made.data();
}

EMSCRIPTEN_KEEPALIVE int synth_frames() { return int(made.size()); }
EMSCRIPTEN_KEEPALIVE float synth_peak() { return peak; }
}
