#pragma once
// A behaviour attached to a GameObject. The engine calls its lifecycle hooks in a fixed order:
// Awake and OnEnable when it becomes live (its object active, itself enabled), Start before
// its first Update, FixedUpdate every fixed step, Update and LateUpdate every frame, OnDisable
// when it stops being live, OnDestroy at the end of the frame it was destroyed in.

#include "platform/core/object.h"
#include "platform/core/routine.h"

#include <vector>

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  /// The object this component is attached to.
  GameObject* GetGameObject() const { return gameObject_; }
  /// The object's transform.
  Transform* GetTransform() const;
  /// The object's tag.
  const std::string& GetTag() const;
  bool CompareTag(const std::string& tag) const;

  bool IsEnabled() const { return enabled_; }
  /// Enabling or disabling runs OnEnable or OnDisable when the object is active.
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Defined in game_object.h, which a caller of these includes.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Runs `routine` at once up to its first wait; this component owns it from then on.
  /// A routine cannot start on an inactive object (a warning is logged).
  Coroutine StartCoroutine(Routine routine);
  /// Stops one routine this component started; unknown or finished handles are ignored.
  void StopCoroutine(Coroutine routine);
  /// Stops every routine this component started.
  void StopAllCoroutines();

  // Lifecycle hooks; empty by default.
  /// Once, when the component first becomes live or its object first becomes active.
  virtual void Awake() {}
  /// Each time the component becomes live.
  virtual void OnEnable() {}
  /// Once, before the first Update while live.
  virtual void Start() {}
  /// Every fixed step while live, before the physics step.
  virtual void FixedUpdate() {}
  /// Every frame while live.
  virtual void Update() {}
  /// Every frame while live, after timed routines and tweens.
  virtual void LateUpdate() {}
  /// Each time the component stops being live (disabled, deactivated, destroyed).
  virtual void OnDisable() {}
  /// Once, when the component or its object is destroyed (only if Awake ran).
  virtual void OnDestroy() {}
  /// On the first fixed step in which a trigger overlap with `other` begins.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  /// On every fixed step while a trigger overlap with `other` continues.
  virtual void OnTriggerStay(Collider* /*other*/) {}
  /// When a trigger overlap with `other` ends (also when either side is switched off).
  virtual void OnTriggerExit(Collider* /*other*/) {}
  /// When a solid contact begins.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  /// When the application gains (true) or loses (false) input focus.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  /// When the application is paused (true, minimised) or resumed (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// Once, when the application is about to quit.
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awakeCalled_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not since
  bool startCalled_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool pendingConstruction_ = false;  // created in a construction that has not ended
};

}  // namespace platform
