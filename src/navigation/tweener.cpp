/*
 * Turns real time into a progress value for a subclass to apply. Play stamps the start, each
 * Update in a playing application hands the elapsed share of the duration to ApplyProgress, and
 * the step that reaches the duration also stops the run and reports its end. Progress is passed on
 * linear; the easing curves are only looked up here.
 */
#include "navigation/tweener.h"

#include <algorithm>
#include <array>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace game {

void Tweener::Play() {
  m_IsPlaying = true;
  m_StartTime = platform::Time::GetRealtimeSinceStartup();
}

void Tweener::Stop(bool callback) {
  // Cleared before the callback, so an OnEndAnimation that calls Play starts a new run that stays
  // running.
  m_IsPlaying = false;
  if (callback) OnEndAnimation();
}

void Tweener::UpdateProgress() {
  if (!m_IsPlaying) return;
  // The cap makes the last ratio exactly 1: 0.52 s into a 0.5 s run gives 0.5 / 0.5.
  const float elapsed = std::min(platform::Time::GetRealtimeSinceStartup() - m_StartTime, m_AnimationDuration);
  // A run of length 0 ends in its first step; it then applies the end pose rather than 0/0.
  ApplyProgress(m_AnimationDuration > 0 ? elapsed / m_AnimationDuration : 1.0f);
  if (elapsed >= m_AnimationDuration) Stop(true);
}

void Tweener::Update() {
  if (platform::Application::IsPlaying()) UpdateProgress();
}

Tweener::EasingFunction Tweener::GetEasingFunction(EaseType easeType) {
  using namespace easing;
  // The enum value is the index, so this order must match EaseType entry for entry.
  static constexpr std::array<EasingFunction, kEaseTypeCount> kCurves = {
      easeInQuad,    easeOutQuad,    easeInOutQuad,  easeInCubic,     easeOutCubic,    easeInOutCubic, easeInQuart,
      easeOutQuart,  easeInOutQuart, easeInQuint,    easeOutQuint,    easeInOutQuint,  easeInSine,     easeOutSine,
      easeInOutSine, easeInExpo,     easeOutExpo,    easeInOutExpo,   easeInCirc,      easeOutCirc,    easeInOutCirc,
      linear,        spring,         easeInBounce,   easeOutBounce,   easeInOutBounce, easeInBack,     easeOutBack,
      easeInOutBack, easeInElastic,  easeOutElastic, easeInOutElastic};
  const int index = static_cast<int>(easeType);
  if (index < 0 || index >= kEaseTypeCount) return linear;
  return kCurves[static_cast<size_t>(index)];
}

}  // namespace game
