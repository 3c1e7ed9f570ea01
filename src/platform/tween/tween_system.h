#pragma once
// TweenSystem owns every running tween of an engine and advances them once a frame, after
// the timed routines and before LateUpdate: in scaled time, or in unscaled time for tweens
// that ask for it. Tweens made during a frame first advance in the next one.

#include "platform/core/engine.h"
#include "platform/tween/tween.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class Object;

class TweenSystem : public EngineSystem {
 public:
  /// A system for `engine`, which owns it (Engine::GetSystem makes it).
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  /// The current engine's system, created on first use.
  static TweenSystem& Get();

  /// Takes ownership of `core` and returns its handle; it first advances next frame.
  Tween Add(std::shared_ptr<detail::TweenCore> core);

  /// Kills the tweens whose target is `target`; with `complete` each jumps to its end and
  /// runs OnComplete first. Returns how many were killed.
  int KillByTarget(const Object* target, bool complete = false);
  /// The same for the tweens whose id is `id`.
  int KillById(std::string_view id, bool complete = false);
  /// Kills every tween.
  int KillAll(bool complete = false);
  /// True while a tween with `id` has not completed (paused or waiting in its delay counts).
  bool IsTweening(std::string_view id) const;
  /// The same for tweens on `target`.
  bool IsTweening(const Object* target) const;
  /// Tweens alive now (not killed, target not destroyed), complete ones kept by
  /// SetAutoKill(false) included.
  int ActiveCount() const;

  /// Advances every playing tween by the frame's scaled or unscaled time, then drops the
  /// killed ones.
  void AfterRoutines() override;

 private:
  template <class Match>
  int KillWhere(Match match, bool complete);
  void Compact();

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  int walking_ = 0;
};

}  // namespace platform
