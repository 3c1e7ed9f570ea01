#pragma once
// A circle collider: `radius` in the object's local units around the offset, scaled by the
// larger of its object's x and y scale. Its outline (what the rope wraps around) is a fine
// polygon drawn round the circle.

#include "platform/physics/collider.h"

namespace platform {

class CircleCollider2D : public Collider {
 public:
  /// Radius in local units (0.5 by default); zero or less gives no shape.
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  /// Sides of the outline polygon; 0 (the default) picks about one side per 0.2 world units,
  /// at least 12.
  int GetOutlineSides() const { return outlineSides_; }
  void SetOutlineSides(int sides);

  /// "radius", "outlineSides" and the fields every collider has.
  static void Reflect(TypeBuilder<CircleCollider2D>& t);

 protected:
  void BuildShapes(const Vector2& scale, std::vector<ColliderShape>& out) const override;
  void BuildOutline(const Vector2& scale, std::vector<Vector2>& out) const override;

 private:
  float radius_ = 0.5f;
  int outlineSides_ = 0;
};

}  // namespace platform
