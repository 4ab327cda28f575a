/*
 * Renders one voice to samples in a single forward pass. For each sample the current pitch steps
 * the oscillator phases, or noise is drawn instead; the result goes through filters and drive,
 * then envelope and tremolo scale it. Phases and the brown level carry over between samples, so
 * the order matters. The voice's start is not applied here: sample 0 is its note-on.
 */
#include "synth/voice.h"

#include <cmath>

namespace synth {

void Voice::retune(double newFreq) {
  // Taken before freq is overwritten, so a sweep keeps its interval: 440 to 880 retuned to 220
  // ends at 440.
  double ratio = newFreq / freq;
  freq = newFreq;
  if (freqEnd > 0) freqEnd *= ratio;
  for (auto& f : filters) {
    if (!f.track) continue;
    f.freq *= ratio;
    if (f.freqEnd > 0) f.freqEnd *= ratio;
  }
}

namespace {

// Rounds to whole cycles per period, at least one: 0.2 Hz over 2 s is 0.4 cycles, raised to 1,
// giving 0.5 Hz.
double snap(double f, double period) {
  if (period <= 0 || f <= 0) return f;
  return std::max(1.0, std::round(f * period)) / period;
}

// The default curve is geometric and needs nonzero ends of one sign: halfway from 400 to 100 is
// 200, where linear gives 250.
double glide(double from, double to, double x, bool linear) {
  x = std::clamp(x, 0.0, 1.0);
  return linear ? from + (to - from) * x : from * std::pow(to / from, x);
}

}  // namespace

std::vector<double> render(const Voice& v, double rate, double seconds, double loopPeriod) {
  size_t n = static_cast<size_t>(std::max(0.0, std::ceil(seconds * rate)));
  std::vector<double> out(n);
  const double gate = v.duration;
  const double sweepTime = v.sweep > 0 ? v.sweep : std::max(gate, 1e-3);
  const bool steady = !v.sweeps() && v.vibDepth == 0;
  // A moving pitch is left unsnapped, as rounding each sample's frequency would turn the glide
  // into steps.
  const double snapTo = steady ? loopPeriod : 0;

  std::vector<std::pair<double, double>> partials = v.partials;
  if (partials.empty()) partials.push_back({1, 1});
  std::vector<double> phase(partials.size(), 0);
  double modPhase = 0, brown = 0;
  Rng noise(v.seed);

  const double tremRate = snap(v.tremRate, loopPeriod);
  const double vibRate = snap(v.vibRate, loopPeriod);

  std::vector<Filter> filters(v.filters.size());
  auto tuneFilters = [&](double t) {
    for (size_t k = 0; k < filters.size(); ++k) {
      const FilterSpec& s = v.filters[k];
      double f = s.freq;
      if (s.freqEnd > 0) f = glide(s.freq, s.freqEnd, t / (s.sweep > 0 ? s.sweep : std::max(gate, 1e-3)), false);
      filters[k].set(s.type, f, s.q, rate);
    }
  };
  bool filterSweeps = false;
  for (const auto& s : v.filters) filterSweeps |= s.freqEnd > 0 && s.freqEnd != s.freq;
  tuneFilters(0);

  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    double f = v.sweeps() ? glide(v.freq, v.freqEnd, t / sweepTime, v.linearSweep) : v.freq;
    if (v.vibDepth != 0) f *= std::pow(2.0, v.vibDepth / 12 * std::sin(kTwoPi * vibRate * t));

    double x;
    if (v.wave == Wave::Noise) {
      x = noise.bipolar();
    } else if (v.wave == Wave::Brown) {
      // The 0.995 leak pulls the running sum back towards zero, so it cannot drift away.
      brown = 0.995 * (brown + 0.02 * noise.bipolar());
      x = 5 * brown;
    } else {
      double pm = 0;
      if (v.fmRatio > 0 && v.fmIndex != 0) {
        double index = v.fmIndex;
        if (v.fmIndexEnd >= 0) {
          double span = v.fmTime > 0 ? v.fmTime : std::max(gate, 1e-3);
          index = v.fmIndex + (v.fmIndexEnd - v.fmIndex) * std::min(t / span, 1.0);
        }
        // The index is in radians but phases count cycles, hence the division.
        pm = index * std::sin(kTwoPi * modPhase) / kTwoPi;
        modPhase += snap(f * v.fmRatio, snapTo) / rate;
        modPhase -= std::floor(modPhase);
      }
      x = 0;
      for (size_t k = 0; k < partials.size(); ++k) {
        double dt = snap(f * partials[k].first, snapTo) / rate;
        double p = phase[k] + pm;
        x += partials[k].second * periodic(v.wave, p - std::floor(p), dt, v.soft);
        phase[k] += dt;
        phase[k] -= std::floor(phase[k]);
      }
    }

    if (filterSweeps && i % 16 == 0) tuneFilters(t);
    for (auto& flt : filters) x = flt.process(x);
    // Dividing by tanh(drive) keeps an input of 1 at 1.
    if (v.drive > 0) x = std::tanh(v.drive * x) / std::tanh(v.drive);

    double amp = v.gain * v.env.level(t, gate);
    if (v.tremDepth > 0)
      amp *= 1 - v.tremDepth * (0.5 - 0.5 * std::cos(kTwoPi * (tremRate * t + v.tremPhase)));
    out[i] = x * amp;
  }
  return out;
}

}  // namespace synth
