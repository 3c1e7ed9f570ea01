#pragma once
// Timed routines as C++20 coroutines. A component starts one with StartCoroutine and owns it;
// it waits with `co_await WaitForSeconds{1}` (scaled time), `WaitForSecondsRealtime{0.5f}`,
// `NextFrame{}`, `WaitForFixedUpdate{}`, `WaitUntil{pred}` or `co_await OtherRoutine()`.
// Stopping, deactivating or destroying the owner destroys the routine's frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Component;
struct TimeState;

/// Resume after `seconds` of scaled game time, never earlier than the next frame.
struct WaitForSeconds {
  float seconds;
};
/// Resume after `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
};
/// Resume in the next frame.
struct NextFrame {};
/// Resume right after the next fixed physics step.
struct WaitForFixedUpdate {};
/// Resume in the first later frame in which `condition` returns true.
struct WaitUntil {
  std::function<bool()> condition;
};

/// The handle StartCoroutine returns, for StopCoroutine.
struct Coroutine {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
struct Wait {
  enum class Kind { Ready, NextFrame, ScaledTime, RealTime, FixedStep, Until, Child };
  Kind kind = Kind::Ready;
  double until = 0;
  std::int64_t frame = 0;
  std::int64_t fixedStep = 0;
  std::function<bool()> condition;
};
}  // namespace detail

/// The return type of every timed routine.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    promise_type* promise;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::Wait wait;
    std::unique_ptr<Routine> child;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitForFixedUpdate);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(Routine&& child);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  Handle handle_ = nullptr;
};

/// Runs the routines of one engine: frame waits after Update, fixed waits after each physics step.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Takes ownership of `routine` for `owner` and runs it up to its first wait.
  Coroutine Start(Component* owner, Routine routine);
  void Stop(Coroutine routine);
  void StopAll(const Component* owner);
  /// Resumes routines whose frame or time wait is over.
  void StepFrame();
  /// Resumes routines waiting for a fixed step.
  void StepFixed();
  /// Routines alive now.
  std::size_t Count() const;
  /// Routines `owner` is running.
  std::size_t CountFor(const Component* owner) const;
  /// Destroys every routine (engine shutdown).
  void Clear();

 private:
  enum class Phase { Start, Frame, Fixed };
  struct Entry {
    std::uint64_t id = 0;
    const Component* owner = nullptr;
    Routine::Handle handle = nullptr;
    bool running = false;
    bool stopped = false;
    bool finished = false;
  };
  void Advance(Entry& entry, Phase phase);
  bool IsReady(const detail::Wait& wait, Phase phase) const;
  void Finish(Entry& entry);
  void Compact();

  const TimeState& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace platform
