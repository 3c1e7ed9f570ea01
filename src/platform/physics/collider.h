#pragma once
// Base of the 2D colliders: a shape on an object that takes part in solid contacts, trigger
// overlaps and queries. It moves with the nearest enabled Rigidbody2D on its object or above
// it; with none it is static and follows its object's transform (position, rotation about z and
// lossy scale), picked up at every physics step.

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"

#include <cstdint>
#include <vector>

namespace platform {

class PhysicsSystem;
class Rigidbody2D;

namespace detail {
struct ColliderState;

/// Where an object sits in the plane: position and rotation about z (degrees) in world units,
/// and its lossy scale.
struct Pose2D {
  Vector2 position{0, 0};
  float angle = 0;
  Vector2 scale{1, 1};

  /// Equal within a millionth of a unit (or degree).
  bool Near(const Pose2D& o) const;
  /// A point of the object's scaled space (scale already applied) in world space.
  Vector2 Apply(const Vector2& scaled) const;
};
}  // namespace detail

/// One convex piece of a collider: a circle, or a counter-clockwise polygon of 3 to 8 points.
struct ColliderShape {
  enum class Kind { Circle, Polygon };
  Kind kind = Kind::Polygon;
  Vector2 center{0, 0};         // circle
  float radius = 0;             // circle
  std::vector<Vector2> points;  // polygon
};

class Collider : public Component {
 public:
  Collider() = default;
  ~Collider() override;

  /// Centre of the shape relative to the object's origin, in the object's local units.
  const Vector2& GetOffset() const { return offset_; }
  void SetOffset(const Vector2& offset);
  /// A trigger reports overlaps and never pushes. Switching ends every current overlap of this
  /// collider with an exit; overlaps that still hold begin again at the next step.
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  /// Mass per square unit, used when the attached body computes its mass from its shapes.
  float GetDensity() const { return density_; }
  void SetDensity(float density);
  /// Coulomb friction, 0 and up.
  float GetFriction() const { return friction_; }
  void SetFriction(float friction);
  /// Restitution: 0 stops dead, 1 bounces back at full speed.
  float GetBounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// The Rigidbody2D this collider moves with, or null when it is static or not simulated.
  Rigidbody2D* GetAttachedRigidbody() const;
  /// True while the physics world holds this collider (enabled on an active object).
  bool IsSimulated() const { return state_ != nullptr; }

  /// The outline in world units, counter-clockwise; circles come as fine polygons. Current as of
  /// the last physics sync (every step, every Physics2D query, and every change of a field).
  const std::vector<Vector2>& GetWorldOutline() const { return worldOutline_; }
  /// The convex pieces in world units (a concave polygon comes as several).
  const std::vector<ColliderShape>& GetWorldShapes() const { return worldShapes_; }
  /// The world bounding box of the outline.
  const Rect& GetBounds() const { return bounds_; }
  /// Grows whenever the world shape changes, so caches built from it can tell.
  std::uint64_t GetShapeVersion() const { return shapeVersion_; }
  /// True when the world point lies inside the shape.
  bool OverlapPoint(const Vector2& point) const;

  /// Joins the physics world (on its body, or on a static body of its own).
  void OnEnable() override;
  /// Leaves it, ending its overlaps with exits.
  void OnDisable() override;

 protected:
  /// Appends the convex pieces in the object's space with `scale` applied (before rotation and
  /// position).
  virtual void BuildShapes(const Vector2& scale, std::vector<ColliderShape>& out) const = 0;
  /// Appends the outline in the same space, counter-clockwise.
  virtual void BuildOutline(const Vector2& scale, std::vector<Vector2>& out) const = 0;
  /// Rebuilds the shape after a field that shapes it has changed.
  void ShapeChanged();

  /// Registers the fields every collider has; each collider type calls it from its Reflect.
  template <class T>
  static void ReflectCollider(TypeBuilder<T>& t) {
    t.Setter("offset", &Collider::SetOffset)
        .Setter("isTrigger", &Collider::SetIsTrigger)
        .Setter("density", &Collider::SetDensity)
        .Setter("friction", &Collider::SetFriction)
        .Setter("bounciness", &Collider::SetBounciness);
  }

 private:
  friend class PhysicsSystem;
  /// Recomputes the world outline and pieces for the object at `pose`.
  void RefreshWorldGeometry(const detail::Pose2D& pose);
  void MaterialChanged();

  detail::ColliderState* state_ = nullptr;
  Vector2 offset_{0, 0};
  bool isTrigger_ = false;
  float density_ = 1;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  std::vector<Vector2> worldOutline_;
  std::vector<ColliderShape> worldShapes_;
  Rect bounds_;
  std::uint64_t shapeVersion_ = 0;
};

}  // namespace platform
