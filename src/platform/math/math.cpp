/*
 * Implements the larger math helpers: hex colour parsing, tolerant comparison, clamped
 * interpolation, steps toward a target and z-angle conversion. They share no state, and each
 * result depends on the arguments alone.
 */
#include "platform/math/math.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  const size_t len = std::strlen(text + 1);
  if (len != 6 && len != 8) return false;
  // Alpha starts at 1, so six digits give an opaque colour: "#FF8000" fills three channels and
  // yields 1, 128/255 = 0.502, 0, 1.
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < len / 2; ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool Color::operator==(const Color& o) const {
  const float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float sqr = SqrMagnitude(d);
  // The zero test guards the division below. A negative maxDelta must skip the squared comparison,
  // where its sign would be lost, and so moves away from the target. From (0, 0) to (3, 4) with
  // maxDelta 2, 25 > 4 and the result is (1.2, 1.6).
  if (sqr == 0 || (maxDelta >= 0 && sqr <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(sqr) * maxDelta;
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
  const Vector2 d = target - current;
  const float sqr = SqrMagnitude(d);
  if (sqr == 0 || (maxDelta >= 0 && sqr <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(sqr) * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(const Vector2& a, const Vector2& b) { return SqrMagnitude(a - b) < 1e-10f; }

bool Approximately(const Vector3& a, const Vector3& b) { return SqrMagnitude(a - b) < 1e-10f; }

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 at 1000. The fixed floor of roughly
  // 9.5e-7 takes over below about 0.95, so values near zero can still match.
  const float scale = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
  return std::fabs(b - a) < scale;
}

Vector2 Normalized(const Vector2& v) {
  const float len = std::sqrt(SqrMagnitude(v));
  return len > 1e-5f ? v / len : Vector2(0);
}

Vector3 Normalized(const Vector3& v) {
  const float len = std::sqrt(SqrMagnitude(v));
  return len > 1e-5f ? v / len : Vector3(0);
}

Quaternion RotationZ(float degrees) { return glm::angleAxis(degrees * kDeg2Rad, Vector3(0, 0, 1)); }

float AngleZ(const Quaternion& q) {
  // For a rotation about z only, q = (cos(a/2), 0, 0, sin(a/2)).
  float degrees = 2.0f * std::atan2(q.z, q.w) * kRad2Deg;
  // Doubling the atan2 result can reach 360 either way, because q and -q are the same rotation. A
  // 90 degree turn stored negated gives -270 here and folds back to 90.
  if (degrees > 180.0f) degrees -= 360.0f;
  if (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

Rect Rect::Intersect(const Rect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
  // Spans that do not meet give a negative difference: 0..2 and 5..6 have x0 = 5 and x1 = 2, so
  // the width becomes 0.
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

}  // namespace platform
