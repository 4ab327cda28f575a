#pragma once
// The building blocks the voices are made of. Everything here is plain
// double arithmetic with no hidden state from the OS, so a parameter file
// always renders to the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace synth {

constexpr double kTwoPi = 2 * std::numbers::pi;

// splitmix64: tiny, well mixed, and identical everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  double bipolar() { return 2 * uniform() - 1; }

 private:
  uint64_t s_;
};

// Attack-decay-sustain-release. The attack is a smoothstep and the release a
// cubic that lands on zero with zero slope, so no voice starts or ends on a
// corner the ear hears as a click.
struct Adsr {
  double a = 0.002, d = 0.1, s = 1, r = 0.05;

  double held(double t) const {
    if (t < a) {
      double x = t / a;
      return x * x * (3 - 2 * x);
    }
    if (d <= 0) return s;
    // d is the time to get 99% of the way down to the sustain level.
    return s + (1 - s) * std::exp(-4.6 * (t - a) / d);
  }
  double level(double t, double gate) const {
    if (t < 0) return 0;
    if (t < gate) return held(t);
    if (r <= 0) return 0;
    double x = (t - gate) / r;
    if (x >= 1) return 0;
    double k = 1 - x;
    return held(gate) * k * k * k;
  }
};

// RBJ biquads plus one-pole low/high-pass, all in transposed direct form II.
class Filter {
 public:
  enum class Type { LowPass, HighPass, BandPass, LowPass1, HighPass1 };

  void set(Type type, double freq, double q, double rate) {
    freq = std::clamp(freq, 10.0, 0.45 * rate);
    q = std::max(q, 0.05);
    double w = kTwoPi * freq / rate;
    if (type == Type::LowPass1 || type == Type::HighPass1) {
      double p = std::exp(-w);
      if (type == Type::LowPass1) {
        b0_ = 1 - p, b1_ = 0;
      } else {
        b0_ = (1 + p) / 2, b1_ = -(1 + p) / 2;
      }
      b2_ = 0, a1_ = -p, a2_ = 0;
      return;
    }
    double c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    switch (type) {
      case Type::LowPass:
        b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
        break;
      case Type::HighPass:
        b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
        break;
      default:  // band-pass with 0 dB at the centre
        b0_ = alpha, b1_ = 0, b2_ = -alpha;
        break;
    }
    b0_ /= a0, b1_ /= a0, b2_ /= a0;
    a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
  }
  double process(double x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise, Brown };

inline bool isNoise(Wave w) { return w == Wave::Noise || w == Wave::Brown; }

// Smooths the saw's jump so high notes don't alias into a buzz.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// One cycle of a periodic wave at phase p in [0, 1); all start at zero.
// `soft` rounds the square's edges (tanh of a sine): low values are nearly a
// sine, high values nearly a hard square.
inline double periodic(Wave w, double p, double dt, double soft) {
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * p);
    case Wave::Triangle: {
      double q = p + 0.75;
      q -= std::floor(q);
      return 4 * std::abs(q - 0.5) - 1;
    }
    case Wave::Square:
      return std::tanh(soft * std::sin(kTwoPi * p)) / std::tanh(soft);
    case Wave::Saw: {
      double q = p + 0.5;
      q -= std::floor(q);
      return 2 * q - 1 - polyBlep(q, dt);
    }
    default:
      return 0;
  }
}

}  // namespace synth
