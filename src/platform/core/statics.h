#pragma once
// Process-wide state (the game's `instance` fields, shared parameters) that every new
// Engine puts back to its initial values, so each test starts from a fresh process state.

#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

/// The reset registry behind every `Static<T>`.
class Statics {
 public:
  /// Registers `reset`, run by every `ResetAll()`; the caller keeps it valid for the process.
  static void Add(std::function<void()> reset);
  /// Puts every registered static back to its initial value. Called when an Engine is created.
  static void ResetAll();
};

/// A static field with an initial value that `Statics::ResetAll()` restores.
/// Declare as `static inline platform::Static<bool> loadDoneLevel{false};` and use it like the value.
template <class T>
class Static {
 public:
  explicit Static(T initial = T{}) : initial_(initial), value_(std::move(initial)) {
    Statics::Add([this] { value_ = initial_; });
  }
  Static(const Static&) = delete;
  Static& operator=(const Static&) = delete;

  Static& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }
  operator T&() { return value_; }
  operator const T&() const { return value_; }
  /// Truth of a pointer-like value (`if (DataController::instance)`).
  explicit operator bool() const
    requires(!std::is_same_v<T, bool> && requires(const T& v) { static_cast<bool>(v); })
  {
    return static_cast<bool>(value_);
  }
  T& get() { return value_; }
  const T& get() const { return value_; }

  /// Forwards to the value's own `->` (pointers, references) or gives the value's address.
  auto operator->() {
    if constexpr (std::is_pointer_v<T>) {
      return value_;
    } else if constexpr (requires(T& v) { v.operator->(); }) {
      return value_.operator->();
    } else {
      return &value_;
    }
  }

  template <class U>
  bool operator==(const U& other) const { return value_ == other; }

 private:
  T initial_;
  T value_;
};

}  // namespace platform
