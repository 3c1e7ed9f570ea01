#pragma once
// What OnCollisionEnter hands to a component: the other side of a solid contact that has just
// begun, where the two touch and how fast they met. Valid only during the callback.

#include "platform/math/math.h"

#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody2D;
class Transform;

/// One point where two colliders touch, in world units.
struct ContactPoint2D {
  Vector2 point{0, 0};
  /// Unit normal pointing from the other collider toward the receiving one.
  Vector2 normal{0, 0};
  /// Negative when the shapes overlap, in world units.
  float separation = 0;
};

/// A solid contact as seen by one of its two colliders; every pointer is borrowed for the call.
struct Collision {
  /// The other collider, its object, its transform and its body (null for a static collider).
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  /// The receiving side's own collider.
  Collider* otherCollider = nullptr;
  /// Where the shapes touch (one or two points).
  std::vector<ContactPoint2D> contacts;
  /// Velocity of the other body relative to the receiving one at the moment of impact, in
  /// world units per second.
  Vector2 relativeVelocity{0, 0};
};

}  // namespace platform
