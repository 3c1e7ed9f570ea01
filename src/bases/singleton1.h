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

namespace detail {

/// The unqualified name of T ("Observer" for game::Observer), taken from the compiler's own
/// spelling of this function so no registration is needed.
template <class T>
std::string_view ShortTypeName() {
  std::string_view name = __PRETTY_FUNCTION__;
  const auto start = name.find("T = ");
  if (start == std::string_view::npos) return "component";
  name.remove_prefix(start + 4);
  name = name.substr(0, name.find_first_of(";]"));
  const auto colon = name.rfind("::");
  if (colon != std::string_view::npos) name.remove_prefix(colon + 2);
  return name;
}

}  // namespace detail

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
  static inline platform::Static<platform::Ref<T>> instance_{};
  static inline platform::Static<bool> destroyed_{false};
  // Recursive: creating the instance runs its Awake, which may itself ask for the instance.
  static inline std::recursive_mutex lock_;
};

template <class T>
T* Singleton1<T>::Instance() {
  std::lock_guard guard(lock_);
  const std::string_view typeName = detail::ShortTypeName<T>();
  if (destroyed_) {
    // Late callers (a scene tearing down after the instance went) get nothing rather than a
    // fresh object that would outlive everything.
    platform::Log::Warning("[Singleton] Instance '{}' already destroyed; returning null", typeName);
    return nullptr;
  }
  if (T* stored = instance_.get().Get()) return stored;

  const std::vector<T*> found = platform::GameObject::FindObjectsOfType<T>();
  if (!found.empty()) {
    if (found.size() > 1) {
      platform::Log::Error("[Singleton] {} instances of '{}' exist; there should never be more than one",
                           found.size(), typeName);
    }
    instance_ = platform::Ref<T>(found.front());
    return found.front();
  }

  platform::GameObject* holder = platform::GameObject::Create("(singleton) " + std::string(typeName));
  T* created = holder->AddComponent<T>();
  instance_ = platform::Ref<T>(created);
  platform::DontDestroyOnLoad(holder);
  platform::Log::Info("[Singleton] An instance of '{}' was needed, so '{}' was created and kept across scene loads",
                      typeName, holder->GetName());
  return created;
}

}  // namespace game
