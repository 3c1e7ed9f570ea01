#include "platform/skeleton/curve.h"

#include <cassert>
#include <cmath>

namespace platform {

namespace {
// One coordinate of the cubic bezier from 0 to 1 through controls p1 and p2, at parameter t.
float BezierAt(float p1, float p2, float t) {
  const float u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

float BezierSlope(float p1, float p2, float t) {
  const float u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}
}  // namespace

Curve Curve::Bezier(float cx1, float cy1, float cx2, float cy2) {
  assert(cx1 >= 0 && cx1 <= 1 && cx2 >= 0 && cx2 <= 1 && "bezier control x values must lie in 0..1");
  return Curve(Type::Bezier, cx1, cy1, cx2, cy2);
}

float Curve::Apply(float percent) const {
  if (percent <= 0) return 0;
  if (percent >= 1) return 1;
  switch (type_) {
    case Type::Linear: return percent;
    case Type::Stepped: return 0;
    case Type::Bezier: break;
  }
  // With both control x values in 0..1 the curve's x grows monotonically, so the parameter for
  // `percent` is unique: Newton's method converges in a few steps, bisection backs it up where
  // the slope flattens out.
  float t = percent;
  for (int i = 0; i < 8; ++i) {
    const float error = BezierAt(cx1_, cx2_, t) - percent;
    if (std::fabs(error) < 1e-6f) return BezierAt(cy1_, cy2_, t);
    const float slope = BezierSlope(cx1_, cx2_, t);
    if (std::fabs(slope) < 1e-6f) break;
    t -= error / slope;
    if (t < 0 || t > 1) break;
  }
  float lo = 0, hi = 1;
  t = percent;
  for (int i = 0; i < 40; ++i) {
    t = (lo + hi) * 0.5f;
    if (BezierAt(cx1_, cx2_, t) < percent) {
      lo = t;
    } else {
      hi = t;
    }
  }
  return BezierAt(cy1_, cy2_, t);
}

}  // namespace platform
