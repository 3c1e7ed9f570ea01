#pragma once
// Base of everything the engine can destroy (game objects and components), and `Ref<T>`, the
// lasting reference that reads as null once its target has been destroyed.

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace platform {

namespace detail {
/// Shared between an object and every Ref to it; outlives the object.
struct LifeToken {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// A number unique to this object within the process.
  std::uint64_t GetInstanceId() const { return id_; }
  /// False once the object has been destroyed (at the end of the frame of `Destroy`).
  bool IsAlive() const { return token_->alive; }
  /// The token Refs watch; engine use.
  const std::shared_ptr<detail::LifeToken>& LifeToken() const { return token_; }

 protected:
  Object();
  /// Marks the object destroyed for every Ref; the engine calls it.
  void MarkDead() { token_->alive = false; }
  friend class World;

 private:
  std::string name_;
  std::uint64_t id_;
  std::shared_ptr<detail::LifeToken> token_;
};

/// A reference that compares equal to null once its target is destroyed, as the engine
/// compares objects. Copyable; does not own its target.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), token_(target ? target->LifeToken() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  /// The target, or null when unset or destroyed.
  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing a null or destroyed Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  /// The target as `U` when it is one, else null.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  // An exact match for a plain pointer, which clang 14 otherwise finds ambiguous with the
  // reversed forms C++20 adds.
  friend bool operator==(const Ref& a, T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::LifeToken> token_;
};

}  // namespace platform
