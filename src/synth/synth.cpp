/*
 * Turns a JSON parameter text into finished 16-bit mono sounds, and on request into WAV files with
 * a catalogue. A SoundSet keeps the parsed JSON, and each call to make interprets one entry:
 * parseSound flattens its layers into a list of voices, renderSound mixes and scales them, and
 * checkSound rejects results a listener would find faulty. Random choices come from a generator
 * seeded by the sound's name and the file's seed, so one sound's result does not depend on which
 * others are made or in what order. Bad parameters are reported by throwing Error with the place
 * in the file. renderSounds drives the whole chain from a file on disk.
 */
#include "synth/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth/voice.h"

namespace synth {
namespace {

using nlohmann::json;

// Unknown keys are errors: a misspelt "frq" would otherwise fall back to a
// default and be very hard to hear.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  if (!j.is_object()) throw Error(where + ": expected an object");
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
      throw Error(where + ": unknown key \"" + key + "\"");
  }
}

// The fallback applies only when the key is absent; a key with the wrong type throws, so a quoted
// number is not silently replaced by the default.
double num(const json& j, const char* key, double fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw Error(where + ": \"" + key + "\" must be a number");
  return j[key].get<double>();
}

// A number, or a [lo, hi] pair for grains.
std::pair<double, double> span(const json& j, const char* key, std::pair<double, double> fallback,
                               const std::string& where) {
  // This test has to come before the lookup, because operator[] on a const json object must not be
  // given a missing key.
  if (!j.contains(key)) return fallback;
  const json& v = j[key];
  // A single number becomes a range of zero width, so callers handle only pairs: 440 is read as
  // 440 to 440.
  if (v.is_number()) return {v.get<double>(), v.get<double>()};
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
    return {v[0].get<double>(), v[1].get<double>()};
  throw Error(where + ": \"" + key + "\" must be a number or [lo, hi]");
}

// Fields left out keep the defaults of Adsr. The attack is raised to its minimum rather than
// rejected, while a negative decay or release, or a sustain outside 0 to 1, throws.
Adsr parseEnv(const json& j, const std::string& where) {
  checkKeys(j, {"a", "d", "s", "r"}, where);
  Adsr e;
  e.a = std::max(num(j, "a", e.a, where), 0.0003);  // a zero attack is a click
  e.d = num(j, "d", e.d, where);
  e.s = num(j, "s", e.s, where);
  e.r = num(j, "r", e.r, where);
  if (e.d < 0 || e.r < 0 || e.s < 0 || e.s > 1) throw Error(where + ": envelope out of range");
  return e;
}

// An enum value by its name in the parameter file, or an error naming it.
template <class E>
E named(const std::map<std::string, E>& names, const std::string& name, const char* what,
        const std::string& where) {
  auto it = names.find(name);
  if (it == names.end()) throw Error(where + ": unknown " + what + " \"" + name + "\"");
  return it->second;
}

FilterSpec parseFilter(const json& j, const std::string& where) {
  checkKeys(j, {"type", "freq", "freq_end", "q", "sweep", "track"}, where);
  static const std::map<std::string, Filter::Type> types = {
      {"lowpass", Filter::Type::LowPass},     {"highpass", Filter::Type::HighPass},
      {"bandpass", Filter::Type::BandPass},   {"lowpass1", Filter::Type::LowPass1},
      {"highpass1", Filter::Type::HighPass1},
  };
  FilterSpec f;
  f.type = named(types, j.value("type", "lowpass"), "filter type", where);
  f.freq = num(j, "freq", f.freq, where);
  f.freqEnd = num(j, "freq_end", 0, where);
  f.q = num(j, "q", f.q, where);
  f.sweep = num(j, "sweep", 0, where);
  f.track = j.value("track", false);
  return f;
}

// Expands inside the braces of the checkKeys call in parseVoice. A new voice setting has to be
// listed here as well as read there, or every file that uses it is rejected.
#define VOICE_KEYS                                                                           \
  "wave", "freq", "freq_end", "sweep", "sweep_curve", "soft", "start", "duration", "gain", \
      "env", "fm", "tremolo", "vibrato", "filter", "drive", "partials"

// Fills a voice from JSON. Leaves start/duration to the caller when absent.
Voice parseVoice(const json& j, const std::string& where) {
  checkKeys(j, {VOICE_KEYS}, where);
  static const std::map<std::string, Wave> waves = {
      {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
      {"saw", Wave::Saw},   {"noise", Wave::Noise},       {"brown", Wave::Brown},
  };
  Voice v;
  v.wave = named(waves, j.value("wave", "sine"), "wave", where);
  v.freq = num(j, "freq", v.freq, where);
  v.freqEnd = num(j, "freq_end", 0, where);
  v.sweep = num(j, "sweep", 0, where);
  std::string curve = j.value("sweep_curve", "exp");
  if (curve != "exp" && curve != "linear") throw Error(where + ": sweep_curve is exp or linear");
  v.linearSweep = curve == "linear";
  v.soft = num(j, "soft", v.soft, where);
  v.gain = num(j, "gain", 1, where);
  v.drive = num(j, "drive", 0, where);
  // Pitches are later used as divisors and as the base of ratios, for instance in expandGrains,
  // which takes this one as its default range, so zero and negative values stop here.
  if (v.freq <= 0) throw Error(where + ": freq must be positive");
  if (j.contains("env")) v.env = parseEnv(j["env"], where + ".env");
  if (j.contains("fm")) {
    const json& f = j["fm"];
    checkKeys(f, {"ratio", "index", "index_end", "time"}, where + ".fm");
    v.fmRatio = num(f, "ratio", 1, where);
    v.fmIndex = num(f, "index", 1, where);
    v.fmIndexEnd = num(f, "index_end", -1, where);
    v.fmTime = num(f, "time", 0, where);
  }
  if (j.contains("tremolo")) {
    const json& t = j["tremolo"];
    checkKeys(t, {"rate", "depth", "phase"}, where + ".tremolo");
    v.tremRate = num(t, "rate", 4, where);
    v.tremDepth = std::clamp(num(t, "depth", 0.5, where), 0.0, 1.0);
    v.tremPhase = num(t, "phase", 0, where);
  }
  if (j.contains("vibrato")) {
    const json& t = j["vibrato"];
    checkKeys(t, {"rate", "depth"}, where + ".vibrato");
    v.vibRate = num(t, "rate", 5, where);
    v.vibDepth = num(t, "depth", 0.2, where);
  }
  if (j.contains("filter")) {
    const json& f = j["filter"];
    // One filter may be written as a plain object and several as an array; both end up in the same
    // list, in file order.
    if (f.is_array()) {
      for (size_t k = 0; k < f.size(); ++k)
        v.filters.push_back(parseFilter(f[k], where + ".filter[" + std::to_string(k) + "]"));
    } else {
      v.filters.push_back(parseFilter(f, where + ".filter"));
    }
  }
  if (j.contains("partials")) {
    for (const auto& p : j["partials"]) {
      if (!p.is_array() || p.size() != 2) throw Error(where + ": partials are [ratio, gain] pairs");
      v.partials.push_back({p[0].get<double>(), p[1].get<double>()});
    }
  }
  v.start = num(j, "start", 0, where);
  // A negative duration marks "not given". parseSound then works one out for a plain voice, while
  // expandNotes and expandGrains overwrite it in either case.
  v.duration = num(j, "duration", -1, where);
  return v;
}

// Equal temperament around note 69 at 440 Hz: note 81 gives 880 and note 60 about 261.6. The note
// is a double so that a transpose may be a fraction of a semitone.
double midiFreq(double note) { return 440 * std::pow(2.0, (note - 69) / 12); }

// "C4", "F#5", "Bb3" -> MIDI note number.
int parsePitch(const std::string& s, const std::string& where) {
  // Semitones above C, because octave numbers change at C and not at A.
  static const int letters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') throw Error(where + ": bad pitch \"" + s + "\"");
  int semis = letters[s[0] - 'A'];
  size_t i = 1;
  // At most one accidental is read. It may step over the octave's edge, which the sum below
  // handles: "Cb4" is 12 * 5 - 1 = 59, the same note as B3, and "Bb3" is 12 * 4 + 10 = 58.
  if (s[i] == '#') semis++, i++;
  else if (s[i] == 'b') semis--, i++;
  try {
    size_t used = 0;
    int octave = std::stoi(s.substr(i), &used);
    // stoi stops quietly at the first character it can't use, so "C4x" would pass as C4 without
    // this test. The handler below turns this throw, and stoi's own for a missing octave as in
    // "C#", into the same message.
    if (used != s.size() - i) throw std::invalid_argument(s);
    return 12 * (octave + 1) + semis;
  } catch (const std::exception&) {
    throw Error(where + ": bad pitch \"" + s + "\"");
  }
}

// One step of a sequence, with position and length in beats from the start of the pattern;
// expandNotes converts them to seconds.
struct Note {
  double beat, beats, velocity;
  std::vector<int> pitches;  // empty: the voice's own pitch (drums)
};

// A sequence is whitespace-separated steps, read like sheet music:
//   C5:1  E5+G5:0.5@0.7  -:1  x  |
// pitch or chord (+), or "-" for a rest, or "x" for "the voice as it is";
// ":beats" (carried over to the next step when left out); "@velocity".
// "|" marks bars for the reader and means nothing.
double seqNumber(const std::string& s, const std::string& where) {
  try {
    size_t used = 0;
    double v = std::stod(s, &used);
    // stod accepts a number followed by anything, so the whole string must have been used: "0.5s"
    // is refused. A failed parse and a partial one both end at the throw below.
    if (used == s.size()) return v;
  } catch (const std::exception&) {
  }
  throw Error(where + ": bad number \"" + s + "\" in seq");
}

// The pieces of `s` between `sep`s, as std::getline reads them: one left
// empty between two, none after the last. (No stream: the page's worker
// would carry the whole of the streams' locales for it.)
std::vector<std::string> pieces(const std::string& s, char sep) {
  std::vector<std::string> out;
  for (size_t from = 0; from < s.size();) {
    // find gives npos when no separator is left, and the min turns that into the end of the
    // string, so the last piece is taken and the loop ends.
    size_t to = std::min(s.find(sep, from), s.size());
    out.push_back(s.substr(from, to - from));
    from = to + 1;
  }
  return out;
}

// Reads the steps from left to right, moving `beat` on by each step's length, so on return it
// holds the pattern's total length. For "C5:1 E5+G5:0.5 -:1 x" the notes fall at beats 0, 1 and
// 2.5, the last one takes over the length 1 from the rest, and `beat` ends at 3.5.
std::vector<Note> parseSeq(const std::string& text, double& beat, const std::string& where) {
  std::vector<Note> notes;
  double beats = 1;
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i < text.size();) {
    if (space(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !space(text[end])) ++end;
    std::string tok = text.substr(i, end - i);
    i = end;
    if (tok == "|") continue;
    // Velocity starts afresh at 1 for each step, unlike the length, which lives outside the loop.
    double velocity = 1;
    if (auto at = tok.find('@'); at != std::string::npos) {
      velocity = seqNumber(tok.substr(at + 1), where);
      tok.resize(at);
    }
    if (auto colon = tok.find(':'); colon != std::string::npos) {
      beats = seqNumber(tok.substr(colon + 1), where);
      tok.resize(colon);
      if (beats <= 0) throw Error(where + ": step length must be positive");
    }
    if (tok != "-") {
      Note n{beat, beats, velocity, {}};
      if (tok != "x")
        for (const std::string& p : pieces(tok, '+')) n.pitches.push_back(parsePitch(p, where));
      notes.push_back(n);
    }
    // Rests move the position on too, which is the whole of their effect apart from setting the
    // length carried over.
    beat += beats;
  }
  return notes;
}

// A sound after parsing. Notes and grains have already become ordinary voices here, so the
// renderer needs to know nothing about layers.
struct Sound {
  std::string name;
  double length = 1;
  bool loop = false;
  double peakDb = -3;
  double crossfade = 0;
  std::vector<Voice> voices;
};

// Written out rather than using std::hash, whose values may differ between libraries. The result
// seeds the sound's generator, so changing a constant here changes the random parts of the sounds.
// The multiplication is meant to wrap, which is well defined for unsigned integers.
uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Adds one voice for each repeat, note, chord tone and template. Every voice draws one seed from
// the sound's generator, so adding a note or a template also changes the seeds of the voices and
// layers after it.
void expandNotes(const json& j, Sound& s, Rng& rng, const std::string& where) {
  checkKeys(j, {"type", "bpm", "start", "gain", "transpose", "gate", "strum", "repeat", "seq", "voice",
                "voices"},
            where);
  double bpm = num(j, "bpm", 120, where);
  double spb = 60 / bpm;
  double start = num(j, "start", 0, where);
  double gain = num(j, "gain", 1, where);
  double transpose = num(j, "transpose", 0, where);
  double gate = num(j, "gate", 0.9, where);
  double strum = num(j, "strum", 0, where);
  int repeat = static_cast<int>(num(j, "repeat", 1, where));
  if (bpm <= 0 || repeat < 1 || gate <= 0) throw Error(where + ": bpm, repeat and gate must be positive");

  std::vector<Voice> templates;
  if (j.contains("voice")) templates.push_back(parseVoice(j["voice"], where + ".voice"));
  if (j.contains("voices")) {
    for (size_t k = 0; k < j["voices"].size(); ++k)
      templates.push_back(parseVoice(j["voices"][k], where + ".voices[" + std::to_string(k) + "]"));
  }
  if (templates.empty()) throw Error(where + ": notes need a \"voice\" or \"voices\"");

  std::string text;
  if (j.contains("seq") && j["seq"].is_array()) {
    // The space keeps the last step of one line from running into the first of the next. The
    // joined text is parsed as one sequence, so a step length carries over from line to line as
    // well.
    for (const auto& line : j["seq"]) text += line.get<std::string>() + " ";
  } else {
    text = j.value("seq", "");
  }
  double beat = 0;
  std::vector<Note> once = parseSeq(text, beat, where);
  // Taken from the end position and not from the last note, so a rest at the end of the pattern
  // still separates one repeat from the next.
  double patternBeats = beat;

  for (int r = 0; r < repeat; ++r) {
    for (const Note& n : once) {
      double t = start + (n.beat + r * patternBeats) * spb;
      // An "x" step has no pitches but must still sound once, with each template at its own pitch.
      size_t tones = std::max<size_t>(1, n.pitches.size());
      for (size_t k = 0; k < tones; ++k) {
        for (const Voice& tmpl : templates) {
          Voice v = tmpl;
          const double late = static_cast<double>(k) * strum;
          v.start = t + tmpl.start + late;
          // What strum adds to the start it takes off the duration, so the tones of a chord stop
          // together. At 120 bpm a one-beat note with gate 0.9 lasts 0.45 s; with a strum of 0.02
          // the third tone starts 0.04 s late and lasts 0.41 s. The floor keeps a long strum from
          // making the duration zero or negative.
          v.duration = std::max(n.beats * spb * gate - late, 0.005);
          v.gain *= gain * n.velocity;
          if (!n.pitches.empty()) v.retune(midiFreq(n.pitches[k] + transpose));
          v.seed = rng.next();
          s.voices.push_back(v);
        }
      }
    }
  }
}

// Scatters many short copies of one voice at random over a span of time. The layer takes a single
// draw from the sound's generator to seed its own, so changing the number of grains leaves the
// seeds of later layers as they were.
void expandGrains(const json& j, Sound& s, Rng& rng, const std::string& where) {
  checkKeys(j, {"type", "start", "span", "density", "count", "seed", "freq", "freq_end", "duration",
                "gain", "gain_curve", "envelope", "voice"},
            where);
  if (!j.contains("voice")) throw Error(where + ": grains need a \"voice\"");
  Voice tmpl = parseVoice(j["voice"], where + ".voice");
  double start = num(j, "start", 0, where);
  double spanS = num(j, "span", s.length - start, where);
  // An explicit count wins over density, which is in grains per second: 50 over a span of 2 s
  // makes 100.
  int count = j.contains("count") ? static_cast<int>(num(j, "count", 0, where))
                                  : static_cast<int>(std::lround(num(j, "density", 50, where) * spanS));
  bool pitched = j.contains("freq");
  auto freq = span(j, "freq", {tmpl.freq, tmpl.freq}, where);
  // Without an end range the starting range is its own end, so the pitch limits stay level across
  // the span.
  auto freqEnd = span(j, "freq_end", freq, where);
  auto dur = span(j, "duration", {0.01, 0.01}, where);
  auto gain = span(j, "gain", {1, 1}, where);
  double curve = num(j, "gain_curve", 1, where);
  // The sweeps below divide by these frequencies and raise their ratios to powers, which needs
  // them all above zero.
  if (std::min({freq.first, freq.second, freqEnd.first, freqEnd.second}) <= 0 || dur.first <= 0 || spanS < 0 ||
      count < 0)
    throw Error(where + ": grain freq, duration, span and count must be positive");
  bool shaped = j.contains("envelope");
  Adsr shape = shaped ? parseEnv(j["envelope"], where + ".envelope") : Adsr{};
  // "seed" rolls the dice differently for this layer alone.
  Rng local(rng.next() ^ (static_cast<uint64_t>(num(j, "seed", 0, where)) * 0x9E3779B97F4A7C15ull));

  // Each grain makes the same draws in the same order, whether or not it is retuned or kept. A
  // higher count at the same span therefore adds grains after the existing ones without altering
  // them.
  for (int g = 0; g < count; ++g) {
    double t = local.uniform() * spanS;
    double x = spanS > 0 ? t / spanS : 0;
    Voice v = tmpl;
    v.start = start + t;
    v.duration = local.range(dur.first, dur.second);
    // A curve above 1 crowds the levels towards the first gain: with [0, 1] and a curve of 3, a
    // middling draw of 0.5 gives 0.125.
    double level = gain.first + (gain.second - gain.first) * std::pow(local.uniform(), curve);
    // The envelope runs over the span as a whole and not over each grain; its release begins early
    // enough to reach zero as the span ends.
    if (shaped) level *= shape.level(t, spanS - shape.r);
    v.gain *= level;
    // The limits glide by ratio, so they move evenly in pitch: from 1000 to 4000 Hz the midpoint
    // is 2000, not 2500.
    double lo = freq.first * std::pow(freqEnd.first / freq.first, x);
    double hi = freq.second * std::pow(freqEnd.second / freq.second, x);
    // Also even in pitch: between 500 and 2000 Hz a draw of 0.5 gives 1000.
    double f = lo * std::pow(hi / lo, local.uniform());
    if (pitched) v.retune(f);
    v.seed = local.next();
    // Grains that the envelope or the gain range has brought to zero are dropped here, after their
    // draws, to spare the rendering.
    if (v.gain > 0) s.voices.push_back(v);
  }
}

Sound parseSound(const std::string& name, const json& j, double defaultPeak, uint64_t seed) {
  const std::string where = "sound \"" + name + "\"";
  checkKeys(j, {"comment", "length", "loop", "peak_db", "crossfade", "layers"}, where);
  Sound s;
  s.name = name;
  s.length = num(j, "length", 0, where);
  s.loop = j.value("loop", false);
  s.peakDb = num(j, "peak_db", defaultPeak, where);
  // Used only by loops. The default is a quarter of the length up to 0.25 s, so a loop of 0.4 s
  // gets 0.1 s.
  s.crossfade = num(j, "crossfade", std::min(0.25, s.length / 4), where);
  // A missing length was read as 0 and is caught here. The lower limit also leaves at least 441
  // samples at the lower rate, which the rendering and the seam check count on.
  if (!(s.length >= 0.02 && s.length <= 60)) throw Error(where + ": length must be 0.02 to 60 s");
  if (!j.contains("layers") || j["layers"].empty()) throw Error(where + ": has no layers");

  // Mixing in the name gives each sound its own random stream: adding or removing other sounds
  // leaves it alone, but renaming it changes its noise and grains.
  Rng rng(fnv1a(name) ^ seed);
  const json& layers = j["layers"];
  for (size_t k = 0; k < layers.size(); ++k) {
    const json& l = layers[k];
    const std::string lw = where + " layer " + std::to_string(k);
    // A layer that isn't an object gets an empty type and so reaches the error at the end of the
    // chain, since value() may only be called on objects.
    std::string type = l.is_object() ? l.value("type", "voice") : "";
    if (type == "notes") {
      expandNotes(l, s, rng, lw);
    } else if (type == "grains") {
      expandGrains(l, s, rng, lw);
    } else if (type == "voice") {
      json plain = l;
      // parseVoice rejects keys it doesn't know, and "type" belongs to the layer, so it is taken
      // out of a copy first.
      plain.erase("type");
      Voice v = parseVoice(plain, lw);
      // With a start of 0.5 s and a release of 0.05 s, a sustained voice in a 2 s one-shot is
      // given 1.45 s, and its release ends with the sound. In a loop the release isn't subtracted,
      // so a voice starting at 0 spans the full length and renderSound treats it as held.
      if (v.duration < 0) {
        // Unset: a percussive voice lasts its decay; a sustained one fills the sound.
        v.duration = v.env.s == 0 ? v.env.a + v.env.d
                                  : std::max(0.0, s.length - v.start - (s.loop ? 0 : v.env.r));
      }
      v.seed = rng.next();
      s.voices.push_back(v);
    } else {
      throw Error(lw + ": type is voice, notes or grains");
    }
  }
  for (const Voice& v : s.voices) {
    if (v.start < 0 || v.start >= s.length)
      throw Error(where + ": a voice starts at " + std::to_string(v.start) + " s, outside the sound");
  }
  return s;
}

// The samples with two measurements: the peak of the mix before scaling, and the RMS level after
// it.
struct Rendered {
  std::vector<int16_t> samples;
  double peakIn = 0, rmsDb = 0;
};

std::string fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.3g", v);
  return b;
}

// Mixes the voices in double precision, scales the sum to the requested peak and only then rounds
// to 16 bits. Because of that scaling, voice gains matter only relative to each other within a
// sound.
Rendered renderSound(const Sound& s, double rate) {
  const std::string where = "sound \"" + s.name + "\"";
  const size_t n = static_cast<size_t>(std::lround(s.length * rate));
  std::vector<double> mix(n, 0.0);
  double beyond = 0;  // loudest sample a one-shot would lose past its end

  if (s.loop) {
    // Voices held across the whole loop are rendered a little past the end
    // and that overhang is crossfaded over the start; everything else wraps
    // round, so a note ringing over the end carries on at the start.
    const size_t xf = std::min(static_cast<size_t>(s.crossfade * rate), n / 2);
    for (const Voice& v : s.voices) {
      bool held = v.start <= 0 && v.start + v.duration >= s.length;
      if (held) {
        Voice bed = v;
        // Long enough that the release cannot begin inside the part that is rendered, overhang
        // included.
        bed.duration = s.length + s.crossfade + 1;
        std::vector<double> buf = render(bed, rate, static_cast<double>(n + xf) / rate, s.length);
        // The crossfade reads up to n + xf - 1, so the buffer must have exactly that many samples
        // whatever length render returned.
        buf.resize(n + xf);
        // Noise against noise needs equal power; a tone against itself, linear.
        bool noise = isNoise(v.wave);
        for (size_t i = 0; i < n; ++i) {
          double x = buf[i];
          // At i = 0 the output is wholly buf[n], the sample that follows buf[n - 1], so the wave
          // runs on unbroken across the seam; by i = xf it is back to the plain start. With no
          // crossfade the branch is never entered and nothing is divided by zero.
          if (i < xf) {
            double w = static_cast<double>(i) / static_cast<double>(xf);
            double in = noise ? std::sin(w * std::numbers::pi / 2) : w;
            double out = noise ? std::cos(w * std::numbers::pi / 2) : 1 - w;
            x = buf[i] * in + buf[n + i] * out;
          }
          mix[i] += x;
        }
      } else {
        std::vector<double> buf = render(v, rate, v.duration + v.env.r, 0);
        size_t off = static_cast<size_t>(std::lround(v.start * rate));
        // The remainder wraps as often as needed, even for a ring longer than the loop: with n =
        // 88200 and an offset of 80000, sample 10000 lands at 1800.
        for (size_t i = 0; i < buf.size(); ++i) mix[(off + i) % n] += buf[i];
      }
    }
    // A constant offset keeps the seam intact, so DC can simply be taken out.
    double mean = 0;
    for (double x : mix) mean += x;
    mean /= static_cast<double>(n);
    for (double& x : mix) x -= mean;
  } else {
    for (const Voice& v : s.voices) {
      std::vector<double> buf = render(v, rate, v.duration + v.env.r, 0);
      size_t off = static_cast<size_t>(std::lround(v.start * rate));
      for (size_t i = 0; i < buf.size(); ++i) {
        if (off + i < n) mix[off + i] += buf[i];
        else beyond = std::max(beyond, std::abs(buf[i]));
      }
    }
  }

  double peak = 0;
  for (double x : mix) peak = std::max(peak, std::abs(x));
  // The mix is divided by this peak below, so a silent one has to stop here.
  if (peak < 1e-9) throw Error(where + " is silent");
  // Overlapping voices can add up past `beyond`; this is the cheap early
  // warning that the length is too short for what the voices do.
  if (beyond > 0.05 * peak)
    throw Error(where + " is cut off at " + fmt(s.length) + " s: voices ring on past the end (" +
                fmt(20 * std::log10(beyond / peak)) + " dB); lengthen it or shorten the releases");

  // Decibels to amplitude: -3 dB gives about 0.708 of full scale.
  const double target = std::pow(10.0, s.peakDb / 20);
  const double scale = target / peak;
  for (double& x : mix) x *= scale;

  if (!s.loop) {
    // Envelopes always start from zero; the end may still hold the little a
    // cut-off check lets through, so it gets a short fade.
    size_t fout = std::min<size_t>(n / 4, static_cast<size_t>(0.008 * rate));
    // Counts back from the end: the very last sample is multiplied by 0 and the factor climbs
    // towards 1 over 8 ms, or 352 samples at 44100.
    for (size_t i = 0; i < fout; ++i)
      mix[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fout));
  }

  Rendered r;
  r.peakIn = peak;
  r.samples.resize(n);
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    // A peak_db above 0 would push values past the 16-bit range; the clamp flattens them, where
    // the bare cast would be undefined or wrap.
    double q = std::clamp(std::round(mix[i] * 32767), -32767.0, 32767.0);
    r.samples[i] = static_cast<int16_t>(q);
    sum += q * q;
  }
  double rms = std::sqrt(sum / static_cast<double>(n)) / 32767;
  // The floor keeps the logarithm finite if every sample has rounded to zero.
  r.rmsDb = 20 * std::log10(std::max(rms, 1e-12));
  return r;
}

// What a listener would notice: near-silence, a sound that stops long before
// its length (the engine would think it still plays), or a bump where a loop
// goes round.
void checkSound(const Sound& s, const Rendered& r, double rate) {
  const std::string where = "sound \"" + s.name + "\"";
  const auto& x = r.samples;
  const size_t n = x.size();
  if (r.rmsDb < -45) throw Error(where + " is nearly silent (" + fmt(r.rmsDb) + " dBFS RMS)");

  if (!s.loop) {
    int peak = 0;
    for (int16_t v : x) peak = std::max(peak, std::abs(static_cast<int>(v)));
    size_t last = 0;
    // Finds the last sample within a factor of 300 of the peak, about 50 dB below it; what follows
    // counts as silence.
    for (size_t i = 0; i < n; ++i)
      if (std::abs(static_cast<int>(x[i])) * 300 >= peak) last = i;
    double quiet = static_cast<double>(n - 1 - last) / rate;
    // A sound of 1 s may end in 0.3 s of quiet; the 0.15 s minimum keeps very short sounds from
    // failing over a brief tail.
    if (quiet > std::max(0.3 * s.length, 0.15))
      throw Error(where + " goes quiet at " + fmt(static_cast<double>(last) / rate) + " s of " + fmt(s.length) +
                  " s; shorten it");
    return;
  }

  // The jump over the seam must look like the jumps around it.
  const size_t w = std::min<size_t>(n / 2 - 1, static_cast<size_t>(0.005 * rate));
  // Reads the loop as a circle, so at(-1) is the last sample. Adding n once is enough, since the
  // window reaches less than half the loop back.
  auto at = [&](long i) { return static_cast<int>(x[static_cast<size_t>((i + static_cast<long>(n)) % static_cast<long>(n))]); };
  int local = 1;
  for (long i = -static_cast<long>(w); i < static_cast<long>(w); ++i) {
    if (i == -1) continue;  // the seam itself
    local = std::max(local, std::abs(at(i + 1) - at(i)));
  }
  int seam = std::abs(at(0) - at(-1));
  // Judged against the steepest step within 5 ms on either side, because a bright sound jumps a
  // lot everywhere. The fixed 64 keeps very smooth loops from failing over tiny steps: with 100
  // around it, a seam of up to 264 passes.
  if (seam > 2 * local + 64)
    throw Error(where + " clicks where the loop goes round (jump " + std::to_string(seam) + ", around it " +
                std::to_string(local) + ")");
}

// Writes the low byte first by shifting, so the file comes out the same whatever the byte order of
// the machine.
void put16(std::ofstream& f, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
void put32(std::ofstream& f, uint32_t v) {
  put16(f, static_cast<uint16_t>(v & 0xffff));
  put16(f, static_cast<uint16_t>(v >> 16));
}

void writeWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, uint32_t rate) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw Error("cannot write " + path.string());
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // The size field leaves out its own 8 bytes at the front: of the 44 bytes of header, 36 are
  // counted, plus the samples.
  put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, rate);
  // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
  // change together if the sample format does.
  put32(f, rate * 2);
  put16(f, 2);
  put16(f, 16);
  f.write("data", 4);
  put32(f, bytes);
  for (int16_t s : samples) put16(f, static_cast<uint16_t>(s));
  if (!f) throw Error("cannot write " + path.string());
}

// The name becomes part of a file path, so separators and dots are out. Capitals are refused too,
// which avoids two names meeting in one file where the file system ignores case.
bool validName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

// The sounds stay as raw JSON until make asks for one; the names give each a fixed index.
struct SoundSet::Params {
  json sounds;
  std::vector<std::string> names;
  double rate = 44100, peakDb = -3;
  uint64_t seed = 1;
};

// Checks only the top level of the file. Mistakes inside a sound come to light when that sound is
// made, not here.
SoundSet::SoundSet(const std::string& text, const std::string& where) : p_(std::make_unique<Params>()) {
  json params;
  try {
    params = json::parse(text);
  } catch (const json::parse_error& e) {
    throw Error(where + ": " + e.what());
  }
  checkKeys(params, {"comment", "rate", "peak_db", "seed", "sounds"}, where);
  p_->rate = num(params, "rate", 44100, where);
  if (p_->rate != 44100 && p_->rate != 22050) throw Error("rate must be 44100 or 22050");
  p_->peakDb = num(params, "peak_db", -3, where);
  p_->seed = static_cast<uint64_t>(num(params, "seed", 1, where));
  if (!params.contains("sounds") || !params["sounds"].is_object() || params["sounds"].empty())
    throw Error(where + ": no sounds");
  p_->sounds = std::move(params["sounds"]);
  for (const auto& item : p_->sounds.items()) p_->names.push_back(item.key());
}

// Defined here because unique_ptr can only delete Params where its full definition is known.
SoundSet::~SoundSet() = default;

int SoundSet::rate() const { return static_cast<int>(p_->rate); }
size_t SoundSet::size() const { return p_->names.size(); }
const std::string& SoundSet::name(size_t i) const { return p_->names.at(i); }

// Reads the length without parsing the sound. A malformed entry gives 0 instead of throwing, and
// make reports the actual mistake.
double SoundSet::length(size_t i) const {
  const json& j = p_->sounds[name(i)];
  return j.is_object() && j.contains("length") && j["length"].is_number() ? j["length"].get<double>() : 0;
}

MadeSound SoundSet::make(size_t i) const {
  const std::string& n = name(i);
  if (!validName(n)) throw Error("sound name \"" + n + "\": use a-z, 0-9, _ and -");
  Sound s = parseSound(n, p_->sounds[n], p_->peakDb, p_->seed);
  Rendered r = renderSound(s, p_->rate);
  checkSound(s, r, p_->rate);
  return {std::move(r.samples), s.loop, s.length, s.voices.size(), r.rmsDb};
}

// Stops at the first sound that fails, by letting the Error through, so the catalogue isn't
// written for an incomplete set.
void renderSounds(const std::string& paramsFile, const std::string& outDir, bool verbose) {
  std::ifstream in(paramsFile);
  if (!in) throw Error("cannot read " + paramsFile);
  std::stringstream text;
  text << in.rdbuf();
  SoundSet set(text.str(), paramsFile);
  const double rate = set.rate();

  std::filesystem::path out(outDir);
  std::filesystem::create_directories(out / "sounds");
  json catalogue = {{"sounds", json::object()}};
  for (size_t i = 0; i < set.size(); ++i) {
    const std::string& name = set.name(i);
    MadeSound m = set.make(i);
    writeWav(out / "sounds" / (name + ".wav"), m.samples, static_cast<uint32_t>(rate));
    // The length comes from the number of samples and not from the parameter, so it matches the
    // WAV exactly: 0.1234 s at 44100 becomes 5442 samples, or about 0.123401 s.
    catalogue["sounds"][name] = {{"file", "sounds/" + name + ".wav"},
                                 {"length", static_cast<double>(m.samples.size()) / rate},
                                 {"loop", m.loop}};
    if (verbose)
      std::printf("%-8s %6.3f s %-4s %5zu voices  %6.1f dBFS RMS\n", name.c_str(), m.length, m.loop ? "loop" : "",
                  m.voices, m.rmsDb);
  }
  // Written last: the build treats it as the sign that every WAV is there.
  std::ofstream cat(out / "sounds.json", std::ios::trunc);
  cat << catalogue.dump(2) << "\n";
  if (!cat) throw Error("cannot write " + (out / "sounds.json").string());
}

}  // namespace synth
