#pragma once
// Singleton1<T> is the base of components the game wants exactly one of (the topic notifier,
// the resolution check): `T::Instance()` finds the one in the loaded scenes or makes it.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"

namespace game {

/// Derive as `class Observer : public Singleton1<Observer>`. A derived class that overrides
/// OnDestroy must call `Singleton1<T>::OnDestroy()` so the accessor learns of the destruction.
template <class T>
class Singleton1 : public platform::Component {
 public:
  /// The one instance: the stored one while it lives, else the first active one found in the
  /// loaded scenes, else a new object "(singleton) T" kept across scene loads (owned by the
  /// engine). Null, with a warning, once any instance of T has been destroyed in this engine.
  static T* Instance();

  /// Marks the type as torn down; the accessor returns null from now on.
  void OnDestroy() override { destroyed_ = true; }

 private:
  // Both are engine statics: every new Engine starts with no instance and nothing destroyed.
  static inline platform::Instance<T> instance_{};
  static inline platform::Static<bool> destroyed_{false};
  // The accessor is serialised so two callers can never make two instances. Recursive:
  // creating the instance runs its Awake, which may itself ask for the instance.
  static inline std::recursive_mutex lock_;
};

template <class T>
T* Singleton1<T>::Instance() {
  std::lock_guard guard(lock_);
  // Named only on the rare paths: the name is worked out from the type at each call.
  auto typeName = [] { return platform::ShortTypeName(typeid(T)); };
  if (destroyed_) {
    // Late callers (a scene tearing down after the instance went) get nothing rather than a
    // fresh object that would outlive everything.
    platform::Log::Warning("[Singleton] Instance '{}' already destroyed; returning null", typeName());
    return nullptr;
  }
  if (T* stored = instance_.Get()) return stored;

  const std::vector<T*> found = platform::GameObject::FindObjectsOfType<T>();
  if (!found.empty()) {
    if (found.size() > 1) {
      platform::Log::Error("[Singleton] {} instances of '{}' exist; there should never be more than one", found.size(),
                           typeName());
    }
    instance_.TakeOver(found.front());
    return found.front();
  }

  platform::GameObject* holder = platform::GameObject::Create("(singleton) " + typeName());
  T* created = holder->AddComponent<T>();
  instance_.TakeOver(created);
  platform::DontDestroyOnLoad(holder);
  platform::Log::Debug("[Singleton] An instance of '{}' was needed, so '{}' was created and kept across scene loads",
                       typeName(), holder->GetName());
  return created;
}

}  // namespace game
