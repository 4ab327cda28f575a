#pragma once
// The game's sound synthesiser: renders every sound of a parameter file
// (assets/sounds/sounds.json) into WAVs and the catalogue the engine reads.
// The build runs it through a small command line (sugarplum_synth); the
// browser page runs it at load time, so that the same samples download as
// parameters instead of WAVs.
//
// The parameter file: {"rate", "peak_db", "seed", "sounds": {NAME: SOUND}}.
// A SOUND has "length" (s), "loop", optional "peak_db" and "crossfade", and
// "layers", each one of:
//   a voice      {"wave": sine|triangle|square|saw|noise|brown, "freq",
//                 "freq_end", "sweep", "start", "duration", "gain",
//                 "env": {a, d, s, r}, "fm": {ratio, index, index_end, time},
//                 "tremolo": {rate, depth, phase}, "vibrato": {rate, depth},
//                 "filter": {type, freq, freq_end, q, track} or a list,
//                 "partials": [[ratio, gain]...], "soft", "drive"}
//   "notes"      a "seq" (see parseSeq) at "bpm", played by "voice"/"voices"
//   "grains"     "count" or "density" short voices scattered over "span",
//                with "freq", "duration" and "gain" drawn from [lo, hi]
// In a loop, a voice held over the whole length is crossfaded into itself
// at the seam; anything else that rings past the end carries on at the start.
#include <stdexcept>
#include <string>

namespace synth {

// What is wrong with a parameter file, and where.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes outDir/sounds/NAME.wav (16-bit mono PCM) for every sound and then
// outDir/sounds.json. Any sound that comes out silent, cut off, clicking or
// not looping cleanly throws an Error naming it, so a bad parameter never
// ships quietly. With `verbose`, one line for each sound on stdout.
void renderSounds(const std::string& paramsFile, const std::string& outDir, bool verbose = false);

}  // namespace synth
