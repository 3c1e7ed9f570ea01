#pragma once
// A polygon collider: a simple polygon (either winding, convex or not) in the object's local
// units around the offset. Concave outlines are split into convex pieces for the simulation;
// the outline itself is kept whole, so only its convex corners can hold a rope.

#include "platform/physics/collider.h"

namespace platform {

class PolygonCollider2D : public Collider {
 public:
  /// A unit square, so a collider added in code has a shape before its points are set.
  PolygonCollider2D();

  /// The corners in local units (a unit square by default). A polygon that crosses itself or
  /// has no area gives no shape, and says so in the log.
  const std::vector<Vector2>& GetPoints() const { return points_; }
  void SetPoints(const std::vector<Vector2>& points);

  /// "points" and the fields every collider has.
  static void Reflect(TypeBuilder<PolygonCollider2D>& t);

 protected:
  void BuildShapes(const Vector2& scale, std::vector<ColliderShape>& out) const override;
  void BuildOutline(const Vector2& scale, std::vector<Vector2>& out) const override;

 private:
  void Decompose();

  std::vector<Vector2> points_;
  // Convex pieces of the unscaled points; scaling keeps pieces convex, so they are made once.
  std::vector<std::vector<Vector2>> pieces_;
};

}  // namespace platform
