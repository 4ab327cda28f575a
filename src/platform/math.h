#pragma once
// Small vector and rotation maths for a 2D game that keeps 3D transforms
// (a rotation of 180 degrees about y mirrors a sprite, so we keep all three axes).
#include <cmath>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float length() const { return std::sqrt(x * x + y * y); }
  Vec2 normalized() const {
    float l = length();
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
};

inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Unit quaternion. Euler angles are degrees applied z first, then x, then y,
// the usual order for 2D engines that keep z as the screen-plane rotation.
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
  static Quat axisAngle(Vec3 axis, float degrees);
  static Quat fromEuler(Vec3 degrees);
  Vec3 toEuler() const;
  Quat conjugate() const { return {w, -x, -y, -z}; }
  Vec3 rotate(Vec3 v) const;
  friend Quat operator*(Quat a, Quat b);
};

// Wraps an angle to (-180, 180].
float wrapDegrees(float a);
// Shortest signed difference from a to b, in (-180, 180].
float deltaDegrees(float a, float b);
// Brings an angle into [0, 360), the form transforms report.
float normalizeDegrees(float a);

// Axis-aligned box in world units.
struct Bounds {
  Vec3 min, max;
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool containsStrict(float x, float y) const {
    return min.x < x && x < max.x && min.y < y && y < max.y;
  }
  bool contains(float x, float y) const {
    return min.x <= x && x <= max.x && min.y <= y && y <= max.y;
  }
};

}  // namespace platform
