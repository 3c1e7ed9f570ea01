#pragma once
// Vector, colour and rotation types of the engine, with the few helpers game code leans on
// (move-towards, approximate equality, angle conversions).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// An RGBA colour with channels in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  /// Parses "#RRGGBB" or "#RRGGBBAA"; returns false and leaves `out` alone on bad text.
  static bool FromHex(const char* text, Color& out);

  /// Approximate equality: the squared channel differences sum to less than 1e-10.
  bool operator==(const Color& o) const;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

/// Clamps `v` to 0..1.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
/// Linear interpolation with `t` clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// Interpolation without clamping.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Color Lerp(const Color& a, const Color& b, float t);

/// Moves `current` toward `target` by at most `maxDelta`, landing on it when closer.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);

/// Point equality used by game rules: squared distance of x and y below 1e-10.
bool Approximately(const Vector2& a, const Vector2& b);
/// The same for 3-vectors, over all three axes.
bool Approximately(const Vector3& a, const Vector3& b);
/// Float equality within a relative epsilon.
bool Approximately(float a, float b);

/// `v` scaled to length 1, or zero when its length is at most 1e-5.
Vector2 Normalized(const Vector2& v);
Vector3 Normalized(const Vector3& v);

/// Rotation about the z axis by `degrees`.
Quaternion RotationZ(float degrees);
/// The z angle in degrees (-180..180] of a rotation about z.
float AngleZ(const Quaternion& q);
/// Spherical interpolation with `t` clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

/// An axis-aligned rectangle: corner (x, y) with y up, width and height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool Overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
  /// The overlap of two rectangles (zero size when they do not meet).
  Rect Intersect(const Rect& o) const;
  bool operator==(const Rect& o) const = default;
};

/// Squared length helpers.
inline float SqrMagnitude(const Vector2& v) { return v.x * v.x + v.y * v.y; }
inline float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

}  // namespace platform
