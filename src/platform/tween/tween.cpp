/*
 * Runs the timeline of one tween and the handle calls that steer it. Advance uses up the delay,
 * has the start values read once, then moves through the loops until Finish writes the end value
 * and runs the callbacks. The derived class supplies Startup and Apply. Each handle method goes
 * through Lock first, so on an expired or killed core it changes nothing, while setters still
 * return the handle for chaining.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

namespace detail {

namespace {
// Frame times are float sums; a tween of 0.5 s stepped 30 times by 1/60 s must end on the 30th.
constexpr double kEpsilon = 1e-5;

std::int64_t CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().GetTimeState().frameCount : 0; }
}  // namespace

void TweenCore::StartIfNeeded() {
  if (started) return;
  started = true;
  Startup();
}

void TweenCore::Advance(double dt) {
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed + kEpsilon < delay) return;
    // Time beyond the delay goes into the first loop: a step of 0.4 s against a delay of 0.25 s
    // leaves 0.15 s. The epsilon can end the wait slightly early, and the max keeps that from
    // giving a negative step.
    dt = std::max(0.0, delayElapsed - delay);
    delayElapsed = delay;
  }
  StartIfNeeded();
  // A zero duration finishes at once even with endless loops, which the while below would never
  // leave.
  if (duration <= 0) {
    Finish();
    return;
  }
  position += dt;
  // One long step may cross several loops: with a duration of 1, three loops and a step of 2.5,
  // two loops are counted and position ends at 0.5.
  while (position + kEpsilon >= duration) {
    if (loops >= 0 && completedLoops + 1 >= loops) {
      Finish();
      return;
    }
    ++completedLoops;
    position = std::max(0.0, position - duration);
  }
  ApplyPosition();
  if (onUpdate) onUpdate();
}

void TweenCore::ApplyPosition() {
  const float t = static_cast<float>(position / duration);
  // A backward loop flips t before easing, so it retraces the forward curve in reverse.
  Apply(ApplyEase(ease, Backward(completedLoops) ? 1 - t : t, overshoot));
}

void TweenCore::Finish() {
  // The parity of the last loop decides the end value: two Yoyo loops finish at 0, three at 1. All
  // state is set before the callbacks run, so a restart made inside one is not overwritten here.
  const int lastLoop = loops > 0 ? loops - 1 : completedLoops;
  completedLoops = lastLoop + 1;
  position = duration;
  delayElapsed = delay;
  complete = true;
  if (autoKill) killed = true;
  Apply(Backward(lastLoop) ? 0.0f : 1.0f);
  if (onUpdate) onUpdate();
  if (onComplete) {
    // The callback may replace itself (or restart this tween); run a copy.
    const std::function<void()> callback = onComplete;
    callback();
  }
}

void TweenCore::Complete() {
  if (killed || complete || TargetGone()) return;
  // Completing during the delay must still read the start values before the end value is written.
  StartIfNeeded();
  Finish();
}

void TweenCore::Restart() {
  if (killed || TargetGone()) return;
  // Before Startup there are no start values to write back. `started` stays true, so a restart
  // reuses the values read the first time.
  if (started) Apply(0.0f);
  position = 0;
  completedLoops = 0;
  delayElapsed = 0;
  complete = false;
  paused = false;
  holdFrame = CurrentFrame();
}

}  // namespace detail

// The returned pointer keeps the core alive during the caller's work; a killed core counts as gone
// even while the system still stores it.
std::shared_ptr<detail::TweenCore> Tween::Lock() const {
  std::shared_ptr<detail::TweenCore> core = core_.lock();
  if (core && core->killed) return nullptr;
  return core;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (auto core = Lock()) {
    core->ease = ease;
    core->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto core = Lock()) core->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto core = Lock()) {
    // Any negative count means forever, and 0 becomes 1.
    core->loops = loops < 0 ? -1 : std::max(loops, 1);
    core->loopType = type;
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto core = Lock()) core->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (auto core = Lock()) {
    core->target = target;
    // Pointer and token must change together, because TargetGone reports a target without a live
    // token as destroyed.
    core->targetToken = target ? target->LifeToken() : nullptr;
  }
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto core = Lock()) core->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto core = Lock()) core->relative = relative;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto core = Lock()) core->autoKill = autoKill;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto core = Lock()) core->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto core = Lock()) core->onUpdate = std::move(callback);
  return *this;
}

void Tween::Pause() {
  if (auto core = Lock()) core->paused = true;
}

void Tween::Play() {
  if (auto core = Lock()) core->paused = false;
}

void Tween::Restart() {
  if (auto core = Lock()) core->Restart();
}

void Tween::Complete() {
  if (auto core = Lock()) core->Complete();
}

void Tween::Kill(bool complete) {
  auto core = Lock();
  if (!core) return;
  // Must come before the mark below, since completing does nothing on a killed core.
  if (complete) core->Complete();
  core->killed = true;
}

bool Tween::IsActive() const {
  auto core = Lock();
  return core && !core->TargetGone();
}

bool Tween::IsPlaying() const {
  auto core = Lock();
  return core && !core->TargetGone() && !core->paused && !core->complete;
}

bool Tween::IsComplete() const {
  auto core = Lock();
  return core && core->complete;
}

float Tween::GetDuration() const {
  auto core = Lock();
  return core ? core->duration : 0.0f;
}

int Tween::GetCompletedLoops() const {
  auto core = Lock();
  return core ? core->completedLoops : 0;
}

std::string Tween::GetId() const {
  auto core = Lock();
  return core ? core->id : std::string();
}

}  // namespace platform
