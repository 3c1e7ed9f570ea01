/*
 * Supplies a rectangle's four corners both as the outline and as the single convex piece, so the
 * two cannot differ. The corners stay in scaled object space; the base class adds rotation and
 * position.
 */
#include "platform/physics/box_collider2d.h"

#include "platform/core/component_registry.h"

namespace platform {

void BoxCollider2D::SetSize(const Vector2& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::BuildOutline(const Vector2& scale, std::vector<Vector2>& out) const {
  if (size_.x <= 0 || size_.y <= 0) return;
  const Vector2 half = size_ * 0.5f;
  const Vector2& o = GetOffset();
  for (const Vector2& corner :
       {Vector2(-half.x, -half.y), Vector2(half.x, -half.y), Vector2(half.x, half.y), Vector2(-half.x, half.y)}) {
    // Size (2, 1), offset (1, 0) and scale (2, 2) put the first corner at (0, -1).
    out.push_back((o + corner) * scale);
  }
}

void BoxCollider2D::BuildShapes(const Vector2& scale, std::vector<ColliderShape>& out) const {
  ColliderShape box;
  BuildOutline(scale, box.points);
  if (box.points.empty()) return;
  out.push_back(std::move(box));
}

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
  ReflectCollider(t);
  t.Setter("size", &BoxCollider2D::SetSize);
}

}  // namespace platform
