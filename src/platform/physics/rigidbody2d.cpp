/*
 * Holds a body's settings in fields and mirrors them to the physics system while state_ is set.
 * Setters store the value first and then tell the system, so they work before the body is enabled
 * as well as during simulation. Velocity, mass, position and rotation are read from the live body
 * when there is one, and otherwise from the fields or the transform. Moves fall back to the
 * transform in the same way, while forces need a live body.
 */
#include "platform/physics/rigidbody2d.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_system.h"

namespace platform {

namespace {
PhysicsSystem& System() { return Engine::Current().GetSystem<PhysicsSystem>(); }
}  // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() { System().Register(this); }

void Rigidbody2D::OnDisable() {
  // Looks the system up with a call that may find none, unlike System(), so disabling does nothing
  // when there is no physics system, or when this body has no state to remove.
  if (auto* system = Engine::Current().FindSystem<PhysicsSystem>(); system && state_) system->Unregister(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  if (state_) System().BodySettingsChanged(this);
}

// Contacts and forces change a live body's velocity without going through SetVelocity, so the
// field is only the answer while there is no body.
Vector2 Rigidbody2D::GetVelocity() const { return state_ ? System().BodyVelocity(this) : velocity_; }

void Rigidbody2D::SetVelocity(const Vector2& velocity) {
  velocity_ = velocity;
  if (state_) System().SetBodyVelocity(this, velocity);
}

float Rigidbody2D::GetAngularVelocity() const { return state_ ? System().BodyAngularVelocity(this) : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (state_) System().SetBodyAngularVelocity(this, degreesPerSecond);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (state_) System().BodySettingsChanged(this);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (state_) System().BodySettingsChanged(this);
}

// Without a live body this is the stored mass even when auto mass is on: a fresh component reports
// 1 whatever its colliders are.
float Rigidbody2D::GetMass() const { return state_ ? System().BodyMass(this) : mass_; }

void Rigidbody2D::SetMass(float mass) {
  // A bad mass is refused rather than clamped: the old value stays and the system is not told, so
  // mass_ is never set to 0 or a negative number here.
  if (mass <= 0) {
    Log::Error("Rigidbody2D on '{}': mass {} must be above 0; keeping {}", GetGameObject()->GetName(), mass, mass_);
    return;
  }
  mass_ = mass;
  if (state_) System().BodySettingsChanged(this);
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
  useAutoMass_ = useAutoMass;
  if (state_) System().BodySettingsChanged(this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  // Negative drag would add speed instead of taking it away, so -0.5 is stored as 0.
  linearDrag_ = std::max(drag, 0.0f);
  if (state_) System().BodySettingsChanged(this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (state_) System().BodySettingsChanged(this);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  collisionDetection_ = mode;
  if (state_) System().BodySettingsChanged(this);
}

Vector2 Rigidbody2D::GetPosition() const {
  if (state_) return System().BodyPosition(this);
  const Vector3 p = GetTransform()->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::GetRotation() const { return state_ ? System().BodyRotation(this) : GetTransform()->GetAngle(); }

void Rigidbody2D::MovePosition(const Vector2& position) {
  if (state_) {
    System().BodyMovePosition(this, position);
    return;
  }
  // Not simulated: nothing to push, so the object simply goes there.
  const Vector3 p = GetTransform()->GetPosition();
  // Physics knows only x and y, so the object's own z is carried over: moving an object at z = -2
  // to (3, 4) puts it at (3, 4, -2).
  GetTransform()->SetPosition({position.x, position.y, p.z});
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (state_) {
    System().BodyMoveRotation(this, degrees);
    return;
  }
  GetTransform()->SetRotation(RotationZ(degrees));
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
  // Nothing is queued: a force given before the body is simulated has no effect later, unlike a
  // velocity, which is stored.
  if (!state_) {
    Log::Warning("Rigidbody2D on '{}': AddForce on a body that is not simulated is ignored",
                 GetGameObject()->GetName());
    return;
  }
  System().BodyAddForce(this, force, mode == ForceMode2D::Impulse);
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
  // Registered as setters rather than plain fields, so that values set by name meet the same
  // checks: a mass of 0 is refused and a negative drag becomes 0.
  t.Setter("bodyType", &Rigidbody2D::SetBodyType)
      .Setter("velocity", &Rigidbody2D::SetVelocity)
      .Setter("angularVelocity", &Rigidbody2D::SetAngularVelocity)
      .Setter("gravityScale", &Rigidbody2D::SetGravityScale)
      .Setter("fixedRotation", &Rigidbody2D::SetFixedRotation)
      .Setter("mass", &Rigidbody2D::SetMass)
      .Setter("useAutoMass", &Rigidbody2D::SetUseAutoMass)
      .Setter("linearDrag", &Rigidbody2D::SetLinearDrag)
      .Setter("angularDrag", &Rigidbody2D::SetAngularDrag)
      .Setter("collisionDetectionMode", &Rigidbody2D::SetCollisionDetectionMode);
}

}  // namespace platform
