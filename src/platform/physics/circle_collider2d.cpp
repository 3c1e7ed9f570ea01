/*
 * Supplies a true circle as the convex piece and a polygon drawn round it as the outline. Both use
 * the same scaled centre and radius, and neither is produced for a radius of zero or less.
 */
#include "platform/physics/circle_collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"

namespace platform {

namespace {
float ScaledRadius(float radius, const Vector2& scale) {
  // The larger axis decides, so uneven scale never makes an ellipse: radius 0.5 at scale (2, -3)
  // gives 1.5.
  return radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}
}  // namespace

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::SetOutlineSides(int sides) {
  outlineSides_ = std::max(sides, 0);
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const Vector2& scale, std::vector<ColliderShape>& out) const {
  if (radius_ <= 0) return;
  ColliderShape circle;
  circle.kind = ColliderShape::Kind::Circle;
  circle.center = GetOffset() * scale;
  circle.radius = ScaledRadius(radius_, scale);
  out.push_back(std::move(circle));
}

void CircleCollider2D::BuildOutline(const Vector2& scale, std::vector<Vector2>& out) const {
  if (radius_ <= 0) return;
  const float r = ScaledRadius(radius_, scale);
  int sides = outlineSides_;
  // Radius 1 gives 6.283 / 0.2 = 31.4, hence 32 sides; radius 0.2 gives 7, raised to 12.
  if (sides == 0) sides = std::max(12, static_cast<int>(std::ceil(2 * kPi * r / 0.2f)));
  // A chosen count of 1 or 2 encloses no area, and at 2 the cosine below would be almost zero.
  sides = std::max(sides, 3);
  // Corners on a slightly larger circle so the sides touch the real one: whatever keeps clear of
  // the outline keeps clear of the circle.
  const float corner = r / std::cos(kPi / static_cast<float>(sides));
  const Vector2 center = GetOffset() * scale;
  for (int i = 0; i < sides; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    out.push_back(center + corner * Vector2(std::cos(a), std::sin(a)));
  }
}

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
  ReflectCollider(t);
  t.Setter("radius", &CircleCollider2D::SetRadius).Setter("outlineSides", &CircleCollider2D::SetOutlineSides);
}

}  // namespace platform
