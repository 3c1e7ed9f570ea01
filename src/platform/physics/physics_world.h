#pragma once
// The physics system's private side, shared by the files it is split into (used only inside
// platform/physics, which alone sees Box2D): the world's record of each collider and body, the
// Box2D world with its contact listener, and the small conversions between the two. The
// world bridge is physics_system.cpp; physics_sync.cpp moves transforms in and poses out;
// physics_triggers.cpp works out trigger overlaps; physics_contacts.cpp delivers the
// callbacks; physics_queries.cpp answers raycasts and overlap tests.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

namespace detail {

struct BodyState;

/// The world's record of one simulated collider.
struct ColliderState {
  Collider* collider = nullptr;
  std::uint64_t serial = 0;       // registration order: ties and callbacks follow it
  BodyState* attached = nullptr;  // the Rigidbody2D it moves with, or null
  b2Body* ownBody = nullptr;      // its own static body while not attached
  std::vector<b2Fixture*> fixtures;
  Pose2D pose;      // the object's pose the shapes were last built or moved for
  Pose2D relative;  // the object's pose in its body's frame, while attached
  int layer = 0;
  std::uint64_t queryStamp = 0;
  bool warnedTooSmall = false;  // a shape scaled down to nothing says so once, not every step
  // The object's ancestors and the set of bodies when its body was last looked up: while both
  // hold, the answer holds too.
  std::vector<const Transform*> ancestry;
  std::uint64_t bodiesEpoch = 0;

  b2Body* Body() const;
};

/// The world's record of one simulated Rigidbody2D.
struct BodyState {
  Rigidbody2D* rigidbody = nullptr;
  b2Body* body = nullptr;
  Pose2D pose;  // position and angle the transform was last seen or written with
  std::vector<ColliderState*> colliders;
  bool moveQueued = false;
  Vector2 moveTarget{0, 0};
  bool rotateQueued = false;
  float rotateTarget = 0;
  bool restoreVelocity = false;
  b2Vec2 savedVelocity{0, 0};
  bool restoreAngular = false;
  float savedAngular = 0;
};

inline b2Body* ColliderState::Body() const { return attached ? attached->body : ownBody; }

inline b2Vec2 ToB2(const Vector2& v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Pose2D ReadPose(const Transform* t) {
  const Vector3 p = t->GetPosition();
  const Vector3 s = t->GetLossyScale();
  return Pose2D{{p.x, p.y}, t->GetAngle(), {s.x, s.y}};
}

inline bool NearPlacement(const Pose2D& a, const Pose2D& b) {
  Pose2D x = a;
  x.scale = b.scale;
  return x.Near(b);
}

// `pose` seen from a frame placed at `frame` (its scale ignored: bodies have none).
inline Pose2D Relative(const Pose2D& pose, const Pose2D& frame) {
  const float radians = -frame.angle * kDeg2Rad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const Vector2 d = pose.position - frame.position;
  return Pose2D{{c * d.x - s * d.y, s * d.x + c * d.y}, std::remainder(pose.angle - frame.angle, 360.0f), pose.scale};
}

inline ColliderState* StateOf(b2Fixture* fixture) {
  return reinterpret_cast<ColliderState*>(fixture->GetUserData().pointer);
}

inline GameObject* BodyObjectOf(Collider* c) {
  Rigidbody2D* rb = c && c->IsAlive() ? c->GetAttachedRigidbody() : nullptr;
  return rb ? rb->GetGameObject() : nullptr;
}

}  // namespace detail

struct PhysicsSystem::Impl final : b2ContactListener, b2ContactFilter {
  struct TriggerPair {
    std::uint64_t a = 0;  // serials, a < b
    std::uint64_t b = 0;
    Ref<Collider> first;
    Ref<Collider> second;
    bool entered = false;  // its enter has been delivered, so its end owes an exit
  };
  /// What one step did to the trigger overlaps.
  struct TriggerChanges {
    std::vector<TriggerPair> exits;
    std::vector<TriggerPair> enters;
    std::vector<TriggerPair> stays;
  };
  struct PendingCollision {
    Ref<Collider> a;
    Ref<Collider> b;
    std::vector<ContactPoint2D> contacts;  // normals from a toward b
    Vector2 velocityA{0, 0};
    Vector2 velocityB{0, 0};
  };

  // ---- the world bridge (physics_system.cpp) ----
  explicit Impl(PhysicsSystem& o);
  ~Impl() override;
  // Solid contacts only: triggers are worked out by the overlap pass after the step.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
  detail::ColliderState* Find(const Collider* c) const { return c ? c->state_ : nullptr; }
  detail::BodyState* FindAttachment(const Collider* c) const;
  // True when neither the collider's ancestors nor the bodies have changed since its body was
  // looked up; otherwise records the new state and returns false.
  bool AttachmentStillHolds(detail::ColliderState& st) const;
  void DestroyFixtures(detail::ColliderState& st);
  void CreateFixtures(detail::ColliderState& st);
  void UpdateMass(detail::BodyState& b);
  // Moves a collider's shapes onto `target`'s body, or onto a static body of its own.
  void Attach(detail::ColliderState& st, detail::BodyState* target);
  void Rebuild(detail::ColliderState& st);
  void ApplySettings(detail::BodyState& b);
  bool LayerIn(unsigned mask, const detail::ColliderState& st) const { return (mask >> st.layer) & 1u; }

  // ---- transforms in, poses out (physics_sync.cpp) ----
  /// Turns the moves and turns queued by MovePosition and MoveRotation into velocities for
  /// this step of `dt` seconds.
  void ApplyQueuedMoves(float dt);
  /// Restores the velocities the queued moves replaced and writes each body's pose to its
  /// transform; colliders riding on a body follow.
  void WriteBackPoses();

  // ---- trigger overlaps (physics_triggers.cpp) ----
  std::vector<TriggerPair>::iterator FindPair(std::uint64_t a, std::uint64_t b);
  bool PairCurrent(std::uint64_t a, std::uint64_t b) { return FindPair(a, b) != pairs.end(); }
  // Which colliders overlap a trigger after this step.
  std::vector<TriggerPair> ComputeOverlaps();
  /// Replaces the current overlaps by this step's and reports which ended, began and continue.
  TriggerChanges UpdateTriggerPairs();

  // ---- callbacks (physics_contacts.cpp) ----
  void BeginContact(b2Contact* contact) override;
  /// Calls the exits, then the enters, then the stays of one step.
  void DeliverTriggerChanges(const TriggerChanges& changes);
  /// Calls OnCollisionEnter for the solid contacts that began in this step.
  void DeliverCollisions();
  /// Calls the exits of overlaps that `collider` (leaving the world) had with `ended`: to the
  /// other side, and to its own object and `bodyObject` when `notifyOwnSide`.
  void DeliverEndedOverlaps(Collider* collider, GameObject* bodyObject, const std::vector<Ref<Collider>>& ended,
                            bool notifyOwnSide);

  // ---- queries (physics_queries.cpp) ----
  std::vector<detail::ColliderState*> Candidates(const b2AABB& box, unsigned layerMask, bool includeTriggers) const;
  static void SortBySerial(std::vector<detail::ColliderState*>& list);
  std::vector<Collider*> OverlapShape(const b2Shape& shape, const b2Transform& xf, unsigned layerMask) const;

  PhysicsSystem& owner;
  b2World world;
  std::array<std::uint32_t, 32> layerMasks{};
  std::vector<std::unique_ptr<detail::ColliderState>> colliders;  // in registration order
  std::vector<std::unique_ptr<detail::BodyState>> bodies;
  std::uint64_t nextSerial = 1;
  std::uint64_t bodiesEpoch = 1;  // grows whenever a body joins or leaves
  mutable std::uint64_t queryStamp = 0;
  std::vector<TriggerPair> pairs;  // current trigger overlaps, sorted by serials
  std::vector<PendingCollision> collisions;
};

}  // namespace platform
