// The easing curves: pure functions of progress, looked up by enum, name or
// the second animation library's numbers.
#include <cctype>
#include <cmath>
#include <string>

#include "platform/tween.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float linear(float t) { return t; }

float inSine(float t) { return 1.f - std::cos(t * kPi * 0.5f); }
float outSine(float t) { return std::sin(t * kPi * 0.5f); }
// Half a cosine wave turned upside down and scaled to 0..1: t = 0.25 gives about 0.146.
float inOutSine(float t) { return -(std::cos(kPi * t) - 1.f) * 0.5f; }

float inQuad(float t) { return t * t; }
// An out curve is its in curve turned round, 1 - in(1 - t): 0.25 gives 1 - 0.5625 = 0.4375.
float outQuad(float t) { return 1.f - (1.f - t) * (1.f - t); }
float inOutQuad(float t) {
  if (t < 0.5f) return 2.f * t * t;
  float u = -2.f * t + 2.f;
  return 1.f - u * u * 0.5f;
}

float inCubic(float t) { return t * t * t; }
float outCubic(float t) {
  float u = 1.f - t;
  return 1.f - u * u * u;
}
float inOutCubic(float t) {
  // The factor is 2^3 / 2, from halving the height of (2t)^3. It grows with the power: 8 for
  // quart, 16 for quint.
  if (t < 0.5f) return 4.f * t * t * t;
  float u = -2.f * t + 2.f;
  return 1.f - u * u * u * 0.5f;
}

float inQuart(float t) { return t * t * t * t; }
float outQuart(float t) {
  float u = 1.f - t;
  return 1.f - u * u * u * u;
}
float inOutQuart(float t) {
  if (t < 0.5f) return 8.f * t * t * t * t;
  float u = -2.f * t + 2.f;
  return 1.f - u * u * u * u * 0.5f;
}

float inQuint(float t) { return t * t * t * t * t; }
float outQuint(float t) {
  float u = 1.f - t;
  return 1.f - u * u * u * u * u;
}
float inOutQuint(float t) {
  if (t < 0.5f) return 16.f * t * t * t * t * t;
  float u = -2.f * t + 2.f;
  return 1.f - u * u * u * u * u * 0.5f;
}

// The exponential curves never reach their ends on their own.
float inExpo(float t) { return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f); }
// Without the test, t = 1 would give 1 - 1/1024.
float outExpo(float t) { return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t); }
float inOutExpo(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // Both exponents are 0 at t = 0.5, so each half arrives at 0.5 there without a jump.
  return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
}

// A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2. fmax keeps a slightly negative difference from
// turning the root into NaN.
float inCirc(float t) { return 1.f - std::sqrt(std::fmax(0.f, 1.f - t * t)); }
float outCirc(float t) { return std::sqrt(std::fmax(0.f, 1.f - (t - 1.f) * (t - 1.f))); }
float inOutCirc(float t) {
  if (t < 0.5f) return (1.f - std::sqrt(std::fmax(0.f, 1.f - 4.f * t * t))) * 0.5f;
  float u = -2.f * t + 2.f;
  return (std::sqrt(std::fmax(0.f, 1.f - u * u)) + 1.f) * 0.5f;
}

// Overshoot of about 10 %.
constexpr float kBack = 1.70158f;
// Each half of the in-out curve is drawn at half height, which would halve the overshoot to about
// 5 %; the larger factor brings it back to about 10 %.
constexpr float kBackInOut = kBack * 1.525f;
// Dips to about -0.1 near t = 0.42 before rising, so whoever uses the result must cope with values
// outside 0..1.
float inBack(float t) { return (kBack + 1.f) * t * t * t - kBack * t * t; }
float outBack(float t) {
  float u = t - 1.f;
  return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
}
float inOutBack(float t) {
  if (t < 0.5f) {
    float u = 2.f * t;
    return u * u * ((kBackInOut + 1.f) * u - kBackInOut) * 0.5f;
  }
  float u = 2.f * t - 2.f;
  return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) * 0.5f;
}

// Turns 10t into an angle: one swing takes 0.3 of the progress. The in-out curve below runs on
// 20t, and its swing takes 0.225.
constexpr float kElastic = 2.f * kPi / 3.f;
constexpr float kElasticInOut = 2.f * kPi / 4.5f;
float inElastic(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // The offset 10.75 puts the sine at -1 when t = 1, so the curve arrives at 1 on the peak of its
  // last swing.
  return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElastic);
}
float outElastic(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * kElastic) + 1.f;
}
float inOutElastic(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // At t = 0.5 the sine is -1, which makes both branches 0.5, so they join.
  float s = std::sin((20.f * t - 11.125f) * kElasticInOut);
  return t < 0.5f ? -std::exp2(20.f * t - 10.f) * s * 0.5f
                  : std::exp2(-20.f * t + 10.f) * s * 0.5f + 1.f;
}

// Four parabolas with n = d * d, so the first reaches 1 at t = 1/d. Each later one is shifted to
// its own centre, where it dips to 0.75, 0.9375 and 0.984375: gaps to 1 of 1/4, 1/16 and 1/64.
// They meet at 1, and the last ends there at t = 1.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float inBounce(float t) { return 1.f - outBounce(1.f - t); }
// t = 0.25 uses outBounce(0.5) = 0.765625 and gives about 0.117; t = 0.75 gives the mirrored
// 0.883.
float inOutBounce(float t) {
  return t < 0.5f ? (1.f - outBounce(1.f - 2.f * t)) * 0.5f
                  : (1.f + outBounce(2.f * t - 1.f)) * 0.5f;
}

struct EaseEntry {
  float (*fn)(float);
  const char* name;
};

// In the order of the Ease enum.
constexpr EaseEntry kEases[] = {
    {linear, "linear"},
    {inSine, "inSine"},       {outSine, "outSine"},       {inOutSine, "inOutSine"},
    {inQuad, "inQuad"},       {outQuad, "outQuad"},       {inOutQuad, "inOutQuad"},
    {inCubic, "inCubic"},     {outCubic, "outCubic"},     {inOutCubic, "inOutCubic"},
    {inQuart, "inQuart"},     {outQuart, "outQuart"},     {inOutQuart, "inOutQuart"},
    {inQuint, "inQuint"},     {outQuint, "outQuint"},     {inOutQuint, "inOutQuint"},
    {inExpo, "inExpo"},       {outExpo, "outExpo"},       {inOutExpo, "inOutExpo"},
    {inCirc, "inCirc"},       {outCirc, "outCirc"},       {inOutCirc, "inOutCirc"},
    {inBack, "inBack"},       {outBack, "outBack"},       {inOutBack, "inOutBack"},
    {inElastic, "inElastic"}, {outElastic, "outElastic"}, {inOutElastic, "inOutElastic"},
    {inBounce, "inBounce"},   {outBounce, "outBounce"},   {inOutBounce, "inOutBounce"},
};
constexpr size_t kEaseCount = sizeof(kEases) / sizeof(kEases[0]);
// Catches a missing or extra row, but not two rows in the wrong order: that would compile and pair
// an Ease with another curve.
static_assert(kEaseCount == size_t(Ease::InOutBounce) + 1);

// Lower case without separators or an "ease" prefix: "easeOutBounce",
// "out-bounce" and "OutBounce" all become "outbounce".
std::string foldName(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += char(std::tolower(static_cast<unsigned char>(c)));
  // Runs after folding, so "Ease-In-Quad" loses its prefix too. A bare "ease" is kept and matches
  // no curve.
  if (out.size() > 4 && out.compare(0, 4, "ease") == 0) out.erase(0, 4);
  return out;
}

}  // namespace

float applyEase(Ease e, float t) {
  // The ends are pinned so that a finished tween sits exactly on its value
  // whatever rounding the curve has.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // A value outside the enum falls back to linear, as in easeName. The result is not clamped: the
  // back and elastic curves leave 0..1 on the way.
  size_t i = size_t(e);
  return i < kEaseCount ? kEases[i].fn(t) : t;
}

const char* easeName(Ease e) {
  size_t i = size_t(e);
  return i < kEaseCount ? kEases[i].name : "linear";
}

// Folds both sides before comparing, so the table's spelling doesn't matter. The row index becomes
// the Ease, which again relies on the table's order.
std::optional<Ease> easeFromName(std::string_view name) {
  std::string key = foldName(name);
  for (size_t i = 0; i < kEaseCount; ++i)
    if (foldName(kEases[i].name) == key) return Ease(i);
  return std::nullopt;
}

std::optional<Ease> easeFromNumber(int n) {
  // This numbering differs from the enum, so a plain cast won't do: 0 is InQuad here but linear in
  // the enum. OutBack stands at both 22 and 27, so a curve can't always be traced back to one
  // number.
  static constexpr Ease kByNumber[] = {
      Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,
      Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,     Ease::InOutQuart, Ease::InQuint,
      Ease::OutQuint,  Ease::InOutQuint, Ease::InSine,       Ease::OutSine,  Ease::InOutSine,
      Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,    Ease::InCirc,   Ease::OutCirc,
      Ease::InOutCirc, Ease::Linear,     Ease::OutBack,      Ease::InBounce, Ease::OutBounce,
      Ease::InOutBounce, Ease::InBack,   Ease::OutBack,      Ease::InOutBack, Ease::InElastic,
      Ease::OutElastic, Ease::InOutElastic,
  };
  if (n < 0 || n >= int(sizeof(kByNumber) / sizeof(kByNumber[0]))) return std::nullopt;
  return kByNumber[n];
}

}  // namespace platform
