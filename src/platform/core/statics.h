#pragma once
// Process-wide state, held one way: a `Static<T>` registers its initial value with `Statics`,
// and every new Engine puts all of them back, so each test starts from a fresh process state.
// Three shapes are built on it and nothing else holds global state:
//   - `Static<T>`: a plain shared value (`DataParam::loadDoneLevel`).
//   - `Instance<T>`: a component type's `instance` field; `Claim` keeps the first registered
//     component (DataController, MyFirebase, ...), `TakeOver` lets the newest replace it
//     (HandControl, LevelManager). `Singleton1<T>` keeps its one instance in one.
//   - `ServiceSlot<S>`: an outside service behind an interface. The app installs the real local
//     implementation, a test installs a scripted fake from tests/support, and with nothing
//     installed callers get a null service that does nothing, and one warning.
//
//   // src/platform/services/clock.h: the interface, its null answer and the facade.
//   class ClockService { public: virtual ~ClockService() = default; virtual double Now() = 0; };
//   class NullClock : public ClockService { public: double Now() override { return 0; } };
//   struct Clocks {
//     static inline ServiceSlot<ClockService> service{std::make_shared<NullClock>()};
//     static double Now() { return service.Get().Now(); }  // what game code calls
//   };
//   // src/app/: the real local implementation, installed once the engine exists.
//   Clocks::service.Install(std::make_shared<SystemClock>());
//   // tests/support/: a scripted fake; the test installs it and sets its answers.
//   struct FakeClock : ClockService { double now = 5; double Now() override { return now; } };
//   Clocks::service.Install(std::make_shared<FakeClock>()).now = 9;  // until the next Engine
//
// Worker threads live only inside an implementation: a slow call runs on the implementation's
// own thread and ends with `MainThreadQueue::Main().Post([=] { done(result); })`, which the
// engine drains once a frame, so game code never sees another thread; its destructor joins its
// threads (a new Engine lets go of every installed service). Everything else here is
// main-thread only.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/core/object.h"

namespace platform {

/// The reset registry behind every `Static<T>`.
class Statics {
 public:
  /// Registers `reset`, run by every `ResetAll()`; the caller keeps it valid for the process.
  static void Add(std::function<void()> reset);
  /// Puts every registered static back to its initial value. Called when an Engine is created.
  static void ResetAll();
};

/// The unqualified name of a type ("Observer" for game::Observer), for messages.
std::string ShortTypeName(const std::type_info& type);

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
  explicit operator bool() const requires(!std::is_same_v<T, bool> && requires(const T& v) { static_cast<bool>(v); }) {
    return static_cast<bool>(value_);
  }
  T& get() { return value_; }
  const T& get() const { return value_; }

  /// Forwards to the value's own `->` (pointers, references) or gives the value's address.
  auto operator->() {
    if constexpr (std::is_pointer_v<T>) {
      return value_;
    } else if constexpr (requires(T & v) { v.operator->(); }) {
      return value_.operator->();
    } else {
      return &value_;
    }
  }

  template <class U>
  bool operator==(const U& other) const {
    return value_ == other;
  }

 private:
  T initial_;
  T value_;
};

/// The `instance` field of a component type: a reference that reads null once the component
/// is destroyed and is emptied by every new Engine.
template <class T>
class Instance : public Static<Ref<T>> {
 public:
  Instance() : Static<Ref<T>>(Ref<T>{}) {}
  using Static<Ref<T>>::operator=;

  /// The registered component, or null.
  T* Get() const { return this->get().Get(); }
  /// Registers `self` unless a live component is registered; true when `self` is the one now.
  bool Claim(T* self) {
    if (!Get()) *this = Ref<T>(self);
    return Get() == self;
  }
  /// Registers `self` in place of any earlier component.
  void TakeOver(T* self) { *this = Ref<T>(self); }
};

namespace detail {
/// Logs the one warning of a slot that was asked for its service while none was installed.
void WarnNoService(const std::string& serviceName);
}  // namespace detail

/// The installed implementation of one outside service (see the example at the top).
template <class Service>
class ServiceSlot {
 public:
  /// `nullService` answers while nothing is installed: it does nothing and reports nothing.
  explicit ServiceSlot(std::shared_ptr<Service> nullService) : null_(std::move(nullService)) {}
  ServiceSlot(const ServiceSlot&) = delete;
  ServiceSlot& operator=(const ServiceSlot&) = delete;

  /// Installs `service` (shared with the caller) in place of any earlier one and returns it.
  template <class Impl>
  requires std::is_base_of_v<Service, Impl> Impl& Install(std::shared_ptr<Impl> service) {
    Impl& installed = *service;
    installed_ = std::shared_ptr<Service>(std::move(service));
    return installed;
  }
  /// Removes the installed service; callers get the null service again.
  void Uninstall() { installed_ = nullptr; }
  /// True when something other than the null service answers.
  bool IsInstalled() const { return installed_.get() != nullptr; }

  /// The installed service, or the null one (with one warning until the next Engine).
  Service& Get() {
    if (Service* service = installed_.get().get()) return *service;
    if (!warned_) {
      warned_ = true;
      detail::WarnNoService(ShortTypeName(typeid(Service)));
    }
    return *null_;
  }

 private:
  std::shared_ptr<Service> null_;
  Static<std::shared_ptr<Service>> installed_{};
  Static<bool> warned_{false};
};

}  // namespace platform
