#pragma once
// A component that runs a progress value from 0 to 1 over a duration of real time through one
// of the navigation easing curves; the screen animations and the manager object build on it.

#include "navigation/easing.h"
#include "platform/core/component.h"

namespace game {

class Tweener : public platform::Component {
 public:
  using EasingFunction = easing::EasingFunction;

  enum class EaseType {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic
  };
  static constexpr int kEaseTypeCount = 32;

  /// Receives the run's progress, 0..1; the last call of a run gets exactly 1.
  virtual void ApplyProgress(float /*progress*/) {}
  /// Once, when a run reaches its end.
  virtual void OnEndAnimation() {}
  /// Starts a run at the current real time; a run in progress restarts.
  virtual void Play();
  /// Ends the run; with `callback`, reports its end through OnEndAnimation.
  virtual void Stop(bool callback);
  /// Advances a run in progress; the per-frame step calls it.
  virtual void UpdateProgress();
  /// The per-frame step.
  void Update() override;

  bool IsPlaying() const { return m_IsPlaying; }
  /// The curve of `easeType`; any value outside the 32 gives `linear`.
  static EasingFunction GetEasingFunction(EaseType easeType);

 protected:
  bool m_IsPlaying = false;
  /// Length of a run in seconds; subclasses set it before Play.
  float m_AnimationDuration = 0;
  float m_StartTime = 0;
};

}  // namespace game
