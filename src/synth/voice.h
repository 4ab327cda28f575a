#pragma once
// A voice is one sounding thing: an oscillator or noise source, shaped by
// filters, an envelope and a few modulators, placed at a time in a sound.
// Notes and grains in the parameter file all expand into voices.
#include <cstdint>
#include <utility>
#include <vector>

#include "synth/dsp.h"

namespace synth {

struct FilterSpec {
  Filter::Type type = Filter::Type::LowPass;
  double freq = 1000, freqEnd = 0;  // freqEnd 0: no sweep
  double q = 0.707;
  double sweep = 0;    // seconds; 0: over the voice's gate
  bool track = false;  // follows the pitch a note or grain gives the voice
};

struct Voice {
  Wave wave = Wave::Sine;
  double start = 0, duration = 0.1, gain = 1;  // duration: the gate, before release
  double freq = 440, freqEnd = 0;              // freqEnd 0: steady pitch
  double sweep = 0;                            // seconds; 0: over the gate
  bool linearSweep = false;
  double soft = 4;
  Adsr env;
  double fmRatio = 0, fmIndex = 0, fmIndexEnd = -1, fmTime = 0;  // fmIndexEnd < 0: steady
  double tremRate = 0, tremDepth = 0, tremPhase = 0;
  double vibRate = 0, vibDepth = 0;  // vibrato depth in semitones
  double drive = 0;
  std::vector<FilterSpec> filters;
  std::vector<std::pair<double, double>> partials;  // (ratio, gain); empty: the fundamental
  uint64_t seed = 1;

  bool sweeps() const { return freqEnd > 0 && freqEnd != freq; }
  double end() const { return start + duration + env.r; }
  // Moves the voice to a new pitch; filters that track follow it.
  void retune(double newFreq);
};

// Renders `seconds` of the voice from its note-on. With loopPeriod > 0 every
// steady frequency (pitch, partials, FM, tremolo, vibrato) is nudged to a
// whole number of cycles in that period, so a voice held across a loop
// lines up with itself at the seam.
std::vector<double> render(const Voice& v, double rate, double seconds, double loopPeriod = 0);

}  // namespace synth
