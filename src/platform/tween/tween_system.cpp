/*
 * Owns the tweens and steps them once per AfterRoutines call. Add stores a core and returns a weak
 * handle; killing only marks a core, and Compact erases marked ones after the walk. Callbacks may
 * add tweens meanwhile, so the loops that can run them go by index up to a size taken beforehand.
 * Marked cores can linger in the vector, so the queries filter them out.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>

#include "platform/core/object.h"

namespace platform {

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Get() { return Engine::Current().GetSystem<TweenSystem>(); }

Tween TweenSystem::Add(std::shared_ptr<detail::TweenCore> core) {
  // The walk skips a tween whose hold frame is the current one, so its first step comes in a later
  // frame.
  core->holdFrame = engine_.GetTimeState().frameCount;
  Tween handle{std::weak_ptr<detail::TweenCore>(core)};
  tweens_.push_back(std::move(core));
  return handle;
}

template <class Match>
int TweenSystem::KillWhere(Match match, bool complete) {
  int killed = 0;
  // Completion callbacks may start tweens (the vector grows), never remove them: removal
  // happens only in Compact, after the frame's walk. Tweens started here are not matched.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // The core stays put when a callback makes the vector grow, because only the shared pointers
    // move; an iterator or reference into the vector would dangle.
    detail::TweenCore* core = tweens_[i].get();
    if (core->killed || !match(*core)) continue;
    if (complete) core->Complete();
    core->killed = true;
    ++killed;
  }
  return killed;
}

int TweenSystem::KillByTarget(const Object* target, bool complete) {
  if (!target) return 0;
  // A new object may reuse the address of a destroyed one, so an equal pointer alone could match a
  // stale tween.
  return KillWhere([target](const detail::TweenCore& c) { return c.target == target && !c.TargetGone(); }, complete);
}

int TweenSystem::KillById(std::string_view id, bool complete) {
  return KillWhere([id](const detail::TweenCore& c) { return c.id == id; }, complete);
}

int TweenSystem::KillAll(bool complete) {
  return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenSystem::IsTweening(std::string_view id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [id](const auto& c) { return !c->killed && !c->complete && !c->TargetGone() && c->id == id; });
}

bool TweenSystem::IsTweening(const Object* target) const {
  if (!target) return false;
  return std::any_of(tweens_.begin(), tweens_.end(), [target](const auto& c) {
    return !c->killed && !c->complete && !c->TargetGone() && c->target == target;
  });
}

// Paused tweens and completed ones kept without auto-kill are counted too.
int TweenSystem::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& c) { return !c->killed && !c->TargetGone(); }));
}

void TweenSystem::AfterRoutines() {
  const TimeState& time = engine_.GetTimeState();
  ++walking_;
  // Tweens added by callbacks during the walk lie beyond `n` and are not visited in it.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::TweenCore* core = tweens_[i].get();
    if (core->killed) continue;
    if (core->TargetGone()) {
      core->killed = true;  // quietly: no callback for a tween whose object went away
      continue;
    }
    if (core->paused || core->complete || core->holdFrame == time.frameCount) continue;
    core->Advance(core->unscaled ? time.unscaledDeltaTime : time.deltaTime);
  }
  --walking_;
  Compact();
}

void TweenSystem::Compact() {
  // When AfterRoutines is entered again from a callback, erasing is left to the outermost call,
  // whose index loop relies on the vector not shrinking.
  if (walking_ > 0) return;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& c) { return c->killed; }), tweens_.end());
}

}  // namespace platform
