#pragma once
// A body the physics step moves: the colliders on its object and below it move with it, and
// after each step its object's transform takes the body's position and rotation. Moving the
// transform by hand teleports the body at the next step; MovePosition steers it there with a
// velocity instead, so it pushes and is stopped by what lies in between.

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"

#include <array>

namespace platform {

namespace detail {
struct BodyState;
}

/// Dynamic bodies respond to forces and contacts; kinematic ones move only by their velocity
/// and push dynamic ones; static ones never move.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// Discrete contacts may let a fast thin body pass a thin wall; Continuous sweeps it.
enum class CollisionDetectionMode2D { Discrete, Continuous };

/// How AddForce applies its argument.
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D GetBodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  /// Linear velocity in world units per second.
  Vector2 GetVelocity() const;
  void SetVelocity(const Vector2& velocity);
  /// Angular velocity in degrees per second, counter-clockwise positive.
  float GetAngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Multiplies the world's gravity for this body.
  float GetGravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// A body with fixed rotation never turns.
  bool GetFixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  /// Mass in mass units. With auto mass it comes from the colliders' areas and densities.
  float GetMass() const;
  void SetMass(float mass);
  bool GetUseAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool useAutoMass);
  /// Velocity damping per second, linear and angular.
  float GetLinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float GetAngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  CollisionDetectionMode2D GetCollisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

  /// The body's position in world units (its object's position until it is simulated).
  Vector2 GetPosition() const;
  /// The body's rotation about z in degrees.
  float GetRotation() const;
  /// Moves the body to `position` (world units) during the next physics step, with the velocity
  /// that gets it there in one step; its own velocity is restored afterwards. The last call
  /// before a step wins. A step moves a body at most 2 units, so a farther target is not reached.
  void MovePosition(const Vector2& position);
  /// Turns the body to `degrees` during the next physics step, the same way.
  void MoveRotation(float degrees);
  /// Pushes a dynamic body through its centre of mass: a force in mass units times units per
  /// second squared, or an impulse in mass units times units per second.
  void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
  /// True while the physics world holds this body (enabled on an active object).
  bool IsSimulated() const { return state_ != nullptr; }

  /// Creates the body; colliders on this object and below it without a nearer body join it.
  void OnEnable() override;
  /// Removes the body (keeping its velocity for later); its colliders fall back to static.
  void OnDisable() override;
  /// Every setting above, by the name of its getter without "Get" ("bodyType", "mass", ...).
  static void Reflect(TypeBuilder<Rigidbody2D>& t);

 private:
  friend class PhysicsSystem;
  detail::BodyState* state_ = nullptr;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  // Kept while not simulated, and given to the body when it is created.
  Vector2 velocity_{0, 0};
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
  bool fixedRotation_ = false;
  float mass_ = 1;
  bool useAutoMass_ = false;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::RigidbodyType2D> {
  static constexpr std::array names{"Dynamic", "Kinematic", "Static"};
};

template <>
struct platform::EnumNames<platform::CollisionDetectionMode2D> {
  static constexpr std::array names{"Discrete", "Continuous"};
};
