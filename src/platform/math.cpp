/*
 * Builds, multiplies and applies unit quaternions, converts them to and from Euler degrees, and
 * wraps angles. Quaternions are made from half angles, a product applies its right factor first,
 * and toEuler takes the order used by fromEuler apart again.
 */
#include "platform/math.h"

namespace platform {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return {std::cos(h), axis.x * s, axis.y * s, axis.z * s};
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
          a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quat Quat::fromEuler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz.
  return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::toEuler() const {
  // Inverse of fromEuler for the y*x*z order.
  float sx = 2.f * (w * x - y * z);
  // Rounding can push sx just past 1, where asin gives NaN.
  sx = sx > 1.f ? 1.f : (sx < -1.f ? -1.f : sx);
  Vec3 e;
  e.x = std::asin(sx) * kRadToDeg;
  if (std::fabs(sx) < 0.9999f) {
    e.y = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * kRadToDeg;
    e.z = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRadToDeg;
  } else {
    // With x at 90 or -90 the y and z turns share an axis, so y takes the whole turn and z is 0.
    e.y = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * kRadToDeg;
    e.z = 0;
  }
  return {normalizeDegrees(e.x), normalizeDegrees(e.y), normalizeDegrees(e.z)};
}

Vec3 Quat::rotate(Vec3 v) const {
  Quat p{0, v.x, v.y, v.z};
  // The conjugate is the inverse only at unit length; otherwise the result is scaled.
  Quat r = (*this) * p * conjugate();
  return {r.x, r.y, r.z};
}

float wrapDegrees(float a) {
  a = std::fmod(a, 360.f);
  // fmod leaves (-360, 360), so one step is enough: 10 - 350 = -340 becomes 20.
  if (a > 180.f) a -= 360.f;
  if (a <= -180.f) a += 360.f;
  return a;
}

float deltaDegrees(float a, float b) { return wrapDegrees(b - a); }

float normalizeDegrees(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0) a += 360.f;
  // -1e-6 + 360 rounds to 360 in float, outside the range.
  if (a >= 360.f) a -= 360.f;
  // Keep tiny negative rounding from showing up as 359.99999.
  if (a > 359.9995f) a = 0;
  return a;
}

}  // namespace platform
