#pragma once
// The game's sound synthesiser: renders every sound of a parameter file
// (assets/sounds/sounds.json) into WAVs and the catalogue the engine reads.
// The build runs it through a small command line (sugarplum_synth); the
// browser page runs it in a worker of its own (sugarplum_soundworker), so
// that the same samples download as parameters instead of WAVs.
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
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// What is wrong with a parameter file, and where.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct MadeSound {
  std::vector<int16_t> samples;  // mono, at the set's rate
  bool loop = false;
  double length = 0;  // s, as asked for
  size_t voices = 0;
  double rmsDb = 0;
};

// The sounds of a parameter file's text, made one at a time, so that a
// caller can hand each over as it is done. The constructor checks the
// file's frame; make() a sound's own parameters and what comes out, as
// renderSounds does. Each sound is made the same alone as among the others.
class SoundSet {
 public:
  // `where` names the text in messages.
  SoundSet(const std::string& text, const std::string& where);
  ~SoundSet();
  int rate() const;
  size_t size() const;
  const std::string& name(size_t i) const;
  // The length asked for (0 when it is not a number: make() says so).
  double length(size_t i) const;
  MadeSound make(size_t i) const;

 private:
  struct Params;
  std::unique_ptr<Params> p_;
};

// Writes outDir/sounds/NAME.wav (16-bit mono PCM) for every sound and then
// outDir/sounds.json. Any sound that comes out silent, cut off, clicking or
// not looping cleanly throws an Error naming it, so a bad parameter never
// ships quietly. With `verbose`, one line for each sound on stdout.
void renderSounds(const std::string& paramsFile, const std::string& outDir, bool verbose = false);

}  // namespace synth
