#pragma once
// The 2D physics world of an engine, on Box2D. Each fixed step it takes in transforms moved by
// game code, steps the bodies, writes their poses back to their transforms, works out which
// trigger overlaps began, continue and ended, and only then calls the components: exits, then
// enters, then stays, then collision enters. A callback may destroy or deactivate anything:
// later calls of the same step skip what is gone, and a collider that is switched off ends its
// overlaps with exits at once (to the other side; to its own object too when only the collider
// was disabled or switched between solid and trigger).
//
// Gravity defaults to (0, 0): the rooms are seen from the front but play like a table top, and
// levels with falling props set it.
//
// Trigger overlaps are reported between a trigger and any other collider, whatever bodies they
// have; solid contacts need a dynamic body on one side (kinematic and static bodies do not
// push each other). Colliders on the same object or the same body never meet, and the layer
// collision matrix filters both kinds.
//
// The work is spread over a few files that share physics_world.h: the Box2D bridge here in
// physics_system.cpp, transform sync, trigger tracking, contact delivery and queries.

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/math/math.h"
#include "platform/physics/physics2d.h"

#include <memory>
#include <vector>

namespace platform {

class Collider;
class Rigidbody2D;

class PhysicsSystem final : public EngineSystem {
 public:
  /// Made by Engine::GetSystem on first use; owns the Box2D world and everything in it.
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// Syncs transforms, steps the world by `dt` seconds and delivers the contact callbacks.
  void FixedStep(float dt) override;

  /// Gravity in world units per second squared.
  Vector2 GetGravity() const;
  void SetGravity(const Vector2& gravity);
  /// See Physics2D::IgnoreLayerCollision.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  /// True when colliders on the two layers meet (out-of-range layers never do).
  bool LayersCollide(int layer1, int layer2) const;
  bool GetQueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  /// Brings the world in line with transforms moved, layers changed and colliders re-parented
  /// since the last sync.
  void SyncTransforms();

  /// Fills `out` (cleared first) with the simulated colliders on `layerMask` whose bounds
  /// overlap `bounds`, solid ones only unless `includeTriggers`. No sync: the answer is as of the
  /// last step. Borrowed pointers, valid for the frame.
  void QueryBounds(const Rect& bounds, unsigned layerMask, bool includeTriggers, std::vector<Collider*>& out) const;
  /// The queries behind Physics2D, without the sync.
  std::vector<RaycastHit2D> Raycast(const Vector2& origin, const Vector2& direction, float distance, unsigned layerMask,
                                    bool all) const;
  std::vector<Collider*> OverlapPoint(const Vector2& point, unsigned layerMask) const;
  std::vector<Collider*> OverlapCircle(const Vector2& center, float radius, unsigned layerMask) const;
  std::vector<Collider*> OverlapBox(const Vector2& center, const Vector2& size, float angle, unsigned layerMask) const;

  /// Grows whenever a simulated collider's world shape changes, one is added or removed, or
  /// one changes layer or kind: caches of obstacle geometry compare it to know they are fresh.
  std::uint64_t GetGeometryVersion() const { return geometryVersion_; }
  /// Number of simulated colliders and bodies (bodies include each static collider's own).
  int GetColliderCount() const;
  int GetBodyCount() const;  // Box2D bodies

  /// Raised after each step's contact callbacks, with the step length in seconds.
  Event<float> afterStep;

 private:
  friend class Collider;
  friend class Rigidbody2D;
  struct Impl;

  /// The body a simulated collider moves with, or null.
  static Rigidbody2D* AttachedRigidbody(const Collider* collider);
  void Register(Collider* collider);
  /// Ends the collider's overlaps (exits to the other side, and to its own object when
  /// `notifyOwnSide`) and removes it from the world.
  void Unregister(Collider* collider, bool notifyOwnSide);
  void ColliderShapeChanged(Collider* collider);
  void ColliderMaterialChanged(Collider* collider);
  void ColliderTriggerChanged(Collider* collider);
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void BodySettingsChanged(Rigidbody2D* body);
  Vector2 BodyVelocity(const Rigidbody2D* body) const;
  void SetBodyVelocity(Rigidbody2D* body, const Vector2& velocity);
  float BodyAngularVelocity(const Rigidbody2D* body) const;
  void SetBodyAngularVelocity(Rigidbody2D* body, float degreesPerSecond);
  float BodyMass(const Rigidbody2D* body) const;
  Vector2 BodyPosition(const Rigidbody2D* body) const;
  float BodyRotation(const Rigidbody2D* body) const;
  void BodyMovePosition(Rigidbody2D* body, const Vector2& position);
  void BodyMoveRotation(Rigidbody2D* body, float degrees);
  void BodyAddForce(Rigidbody2D* body, const Vector2& force, bool impulse);

  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
  std::uint64_t geometryVersion_ = 1;
};

}  // namespace platform
