/*
 * Turns the local shape built by a derived class into cached world geometry and keeps the physics
 * system informed of changes. Setters notify that system only while state_ is set; before that the
 * value just waits in its field. Point tests read the cached pieces, so they answer for the pose
 * of the last refresh.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/geometry2d.h"
#include "platform/physics/physics_system.h"

namespace platform {

namespace detail {

bool Pose2D::Near(const Pose2D& o) const {
  constexpr float kEps = 1e-6f;
  // Folds the difference into -180..180, so angles of 180 and -180 count as the same rotation.
  const float turn = std::remainder(angle - o.angle, 360.0f);
  return std::fabs(position.x - o.position.x) <= kEps && std::fabs(position.y - o.position.y) <= kEps &&
         std::fabs(turn) <= kEps && std::fabs(scale.x - o.scale.x) <= kEps && std::fabs(scale.y - o.scale.y) <= kEps;
}

Vector2 Pose2D::Apply(const Vector2& scaled) const {
  const float radians = angle * kDeg2Rad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {position.x + c * scaled.x - s * scaled.y, position.y + s * scaled.x + c * scaled.y};
}

}  // namespace detail

Collider::~Collider() = default;

void Collider::SetOffset(const Vector2& offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
  // Setting the same value again must not reach the physics system, where a switch ends the
  // current overlaps.
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  if (state_) Engine::Current().GetSystem<PhysicsSystem>().ColliderTriggerChanged(this);
}

void Collider::SetDensity(float density) {
  density_ = std::max(density, 0.0f);
  MaterialChanged();
}

void Collider::SetFriction(float friction) {
  friction_ = std::max(friction, 0.0f);
  MaterialChanged();
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = std::max(bounciness, 0.0f);
  MaterialChanged();
}

void Collider::MaterialChanged() {
  if (state_) Engine::Current().GetSystem<PhysicsSystem>().ColliderMaterialChanged(this);
}

void Collider::ShapeChanged() {
  if (state_) Engine::Current().GetSystem<PhysicsSystem>().ColliderShapeChanged(this);
}

Rigidbody2D* Collider::GetAttachedRigidbody() const { return PhysicsSystem::AttachedRigidbody(this); }

bool Collider::OverlapPoint(const Vector2& point) const {
  for (const ColliderShape& shape : worldShapes_) {
    if (shape.kind == ColliderShape::Kind::Circle) {
      // Squared lengths avoid a root, and a point exactly on the rim counts as inside.
      if (SqrMagnitude(point - shape.center) <= shape.radius * shape.radius) return true;
    } else if (geometry2d::ConvexContains(shape.points, point)) {
      return true;
    }
  }
  return false;
}

void Collider::OnEnable() { Engine::Current().GetSystem<PhysicsSystem>().Register(this); }

void Collider::OnDisable() {
  // A collider switched off on its own tells its object too; one going with its object
  // (deactivated or destroyed) only tells the other side.
  const bool onlyTheCollider = !IsEnabled() && GetGameObject()->IsActiveInHierarchy();
  // FindSystem is used so that leaving does not create a physics system during shutdown; with
  // state_ null there is nothing to unregister.
  if (auto* system = Engine::Current().FindSystem<PhysicsSystem>(); system && state_) {
    system->Unregister(this, onlyTheCollider);
  }
}

void Collider::RefreshWorldGeometry(const detail::Pose2D& pose) {
  std::vector<ColliderShape> local;
  // Scale goes in before pose.Apply rotates, so an unevenly scaled box stays a rectangle at any
  // angle.
  BuildShapes(pose.scale, local);
  worldShapes_.clear();
  for (ColliderShape& shape : local) {
    if (shape.kind == ColliderShape::Kind::Circle) {
      shape.center = pose.Apply(shape.center);
    } else {
      for (Vector2& p : shape.points) p = pose.Apply(p);
      // A mirroring scale such as (-1, 1) reverses the point order, so the winding is settled
      // again after the transform.
      shape.points = geometry2d::MakeCounterClockwise(std::move(shape.points));
    }
    worldShapes_.push_back(std::move(shape));
  }
  std::vector<Vector2> outline;
  BuildOutline(pose.scale, outline);
  for (Vector2& p : outline) p = pose.Apply(p);
  worldOutline_ = geometry2d::MakeCounterClockwise(std::move(outline));

  // Without an outline there is no first point to start from, so the bounds shrink to zero size at
  // the object's position.
  if (worldOutline_.empty()) {
    bounds_ = Rect(pose.position.x, pose.position.y, 0, 0);
  } else {
    Vector2 lo = worldOutline_.front();
    Vector2 hi = lo;
    for (const Vector2& p : worldOutline_) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    bounds_ = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }
  // Counts every refresh, even one that yields the same geometry, so a cache may rebuild
  // needlessly but does not miss a change.
  ++shapeVersion_;
}

}  // namespace platform
