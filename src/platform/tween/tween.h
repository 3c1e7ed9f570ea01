#pragma once
// Tween is the handle of one running tween: settings are chained on it right after it is made
// (`Tweens::Scale(t, 0.5f, 0.5f).SetEase(Ease::OutBounce).SetDelay(0.25f)`), and it can pause,
// restart, complete or kill the tween later. The handle does not own the tween: it may be
// kept after the tween ended, and then every call on it does nothing.

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/tween/ease.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

/// What a tween does at the end of each loop but the last.
enum class LoopType {
  Restart,  ///< Jump back to the start value and play forward again.
  Yoyo,     ///< Play backward to the start value, then forward again, and so on.
};

template <>
struct EnumNames<LoopType> {
  static constexpr std::array names{"Restart", "Yoyo"};
};

namespace detail {

/// The state and timeline of one tween; the TweenSystem owns it, handles watch it. The
/// kinds of value a tween drives derive from it.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  /// Advances by `dt` seconds of the tween's clock: delay, then loops; may complete.
  void Advance(double dt);
  /// Jumps to the end of the last loop (of the current one when looping forever), applies
  /// it and completes; does nothing when the target is gone.
  void Complete();
  /// Back to the start values and the start of the delay, playing.
  void Restart();
  /// True when the tween was given a target and that target has been destroyed.
  bool TargetGone() const { return target != nullptr && !(targetToken && targetToken->alive); }

  // Settings, written through the handle.
  /// Shape of the motion.
  Ease ease = Ease::OutQuad;
  /// Swing of the Back eases.
  float overshoot = kDefaultOvershoot;
  /// Seconds of one loop.
  float duration = 0;
  /// Seconds before the start.
  float delay = 0;
  /// Loops to play; -1 forever.
  int loops = 1;
  /// What happens between loops.
  LoopType loopType = LoopType::Restart;
  /// Name for kills and queries by id.
  std::string id;
  /// Advances on unscaled time.
  bool unscaled = false;
  /// The end value is added to the start value.
  bool relative = false;
  /// Leaves the system when complete.
  bool autoKill = true;
  /// Runs once on completion.
  std::function<void()> onComplete;
  /// Runs after every step.
  std::function<void()> onUpdate;
  /// The object worked on, compared by identity only; read it through `targetToken`.
  const Object* target = nullptr;
  /// Tells whether `target` still exists.
  std::shared_ptr<LifeToken> targetToken;

  // State, kept by the timeline and the system.
  /// Removed at the end of the system's next walk; handles ignore it from now on.
  bool killed = false;
  /// Not advanced until played again.
  bool paused = false;
  /// The start values have been read.
  bool started = false;
  /// At its end (seen only when `autoKill` is false).
  bool complete = false;
  /// Seconds of the delay that have passed.
  double delayElapsed = 0;
  /// Seconds into the current loop.
  double position = 0;
  /// Loops finished.
  int completedLoops = 0;
  /// The frame it was made or restarted in, which does not advance it.
  std::int64_t holdFrame = -1;

 protected:
  /// Reads the start values from the target, once, when the delay is over.
  virtual void Startup() {}
  /// Writes the value for eased progress `eased` (0 start, 1 end; may leave 0..1).
  virtual void Apply(float eased) = 0;

 private:
  void StartIfNeeded();
  bool Backward(int loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
  void ApplyPosition();
  void Finish();
};

}  // namespace detail

class Tween {
 public:
  /// An empty handle: every call does nothing.
  Tween() = default;
  /// A handle to `core`; TweenSystem use.
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  /// The ease of the motion (default OutQuad); `overshoot` shapes the Back eases.
  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  /// Seconds to wait before the tween starts; it reads its start values when the wait ends.
  Tween& SetDelay(float seconds);
  /// Plays `loops` times (-1: forever), each loop restarting or going back and forth.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// A name to find the tween by (Tweens::KillById, Tweens::IsTweening).
  Tween& SetId(std::string id);
  /// The object the tween works on: the tween ends quietly once it is destroyed, and
  /// Tweens::KillByTarget finds it. Made-for-an-object tweens have it set already.
  Tween& SetTarget(const Object* target);
  /// Runs on unscaled time, unaffected by the time scale.
  Tween& SetUnscaledTime(bool unscaled = true);
  /// The end value counts from the start value (start + end); read when the tween starts.
  Tween& SetRelative(bool relative = true);
  /// With false the tween stays after completing (paused at its end) until killed, so it
  /// can be restarted. Default true.
  Tween& SetAutoKill(bool autoKill);
  /// Called once when the tween completes; never when it is killed without completing or
  /// when its target is destroyed. Replaces an earlier callback.
  Tween& OnComplete(std::function<void()> callback);
  /// Called after every step that changed the value.
  Tween& OnUpdate(std::function<void()> callback);

  /// Stops advancing until Play.
  void Pause();
  /// Resumes a paused tween.
  void Play();
  /// Goes back to the start values and plays again from the start of the delay.
  void Restart();
  /// Jumps to the end and completes (OnComplete runs); an infinite tween ends its current loop.
  void Complete();
  /// Removes the tween; with `complete` it first jumps to the end and runs OnComplete.
  void Kill(bool complete = false);

  /// The tween exists and has not been killed.
  bool IsActive() const;
  /// Active, not paused and not yet complete (waiting in its delay counts).
  bool IsPlaying() const;
  /// Active and at its end (only seen with SetAutoKill(false)).
  bool IsComplete() const;
  /// Seconds of one loop; 0 for an empty handle.
  float GetDuration() const;
  /// Loops finished so far.
  int GetCompletedLoops() const;
  /// The tween's id, empty when none or when the handle is empty.
  std::string GetId() const;

 private:
  std::shared_ptr<detail::TweenCore> Lock() const;
  std::weak_ptr<detail::TweenCore> core_;
};

}  // namespace platform
