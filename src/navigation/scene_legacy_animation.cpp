/*
 * Plays a screen's show or hide clip by moving the clip's time by hand in each Update. The base
 * class's Update calls Show or Hide when a request is due, and both go through StartClip, which
 * rewinds the clip and marks a run as in progress. Update then advances the clip by real time,
 * samples the pose, and reports the end one frame after the last pose. A missing clip skips the
 * run and reports at once.
 */
#include "navigation/scene_legacy_animation.h"

#include "navigation/controller.h"
#include "navigation/manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/clip_animation.h"

namespace game {

using platform::ClipAnimation;
using platform::ClipState;

platform::ClipAnimation* SceneLegacyAnimation::GetAnimation() {
  if (!m_Animation) {
    m_CurrState = nullptr;  // it belonged to a player that is gone
    m_Animation = GetGameObject()->GetComponent<ClipAnimation>();
  }
  return m_Animation.Get();
}

ClipState* SceneLegacyAnimation::FindState(const std::string& name) {
  ClipAnimation* animation = GetAnimation();
  ClipState* state = animation ? animation->GetState(name) : nullptr;
  // The insert succeeds only the first time a name is missing, which limits the log to one warning
  // per name on this object.
  if (!state && m_Warned.insert(name).second) {
    // Without its clip the screen cannot move; it then shows and hides at once, so the screen
    // stack still hears of every end and never waits on this screen.
    if (!animation) {
      platform::Log::Warning(
          "screen animation on '{}' has no ClipAnimation to play '{}'; the screen shows and hides "
          "at once (add a ClipAnimation with that clip to the object)",
          GetGameObject()->GetName(), name);
    } else {
      platform::Log::Warning(
          "screen animation on '{}' finds no clip '{}' in its ClipAnimation; the screen shows and "
          "hides at once (add the clip or fix the name)",
          GetGameObject()->GetName(), name);
    }
  }
  return state;
}

void SceneLegacyAnimation::Awake() {
  const float duration = Manager::SceneAnimationDuration();
  if (!platform::Application::IsPlaying() || duration <= 0) return;
  for (const std::string* name : {&m_ShowAnimName, &m_HideAnimName}) {
    // A clip of 0.5 seconds with a duration of 0.25 gets speed 2, so Update covers its 0.5 clip
    // seconds in 0.25 real seconds.
    if (ClipState* state = FindState(*name)) state->speed = state->GetLength() / duration;
  }
}

void SceneLegacyAnimation::OnEnable() {
  m_TimeAtLastFrame = platform::Time::GetRealtimeSinceStartup();
  m_TimeAtCurrentFrame = m_TimeAtLastFrame;
}

void SceneLegacyAnimation::HideBeforeShowing() {
  ClipAnimation* animation = GetAnimation();
  // A found state implies a clip player, so the pointer needs no check of its own below.
  if (!FindState(m_ShowAnimName)) return;
  animation->Play(m_ShowAnimName);
  animation->Sample();
  animation->Stop();
}

void SceneLegacyAnimation::StartClip(const std::string& name, bool show) {
  ClipState* state = FindState(name);
  if (!state) {
    if (show) {
      OnShown();
    } else {
      OnHidden();
    }
    return;
  }
  // A run cut short by the other one leaves off its clip, so the two never mix.
  if (m_CurrState && m_CurrState != state && m_Animation) m_CurrState->enabled = false;
  m_CurrClipName = name;
  m_CurrIsShow = show;
  m_CurrState = state;
  m_AccumTime = 0;
  state->weight = 1;
  state->blendMode = platform::ClipBlendMode::Blend;
  state->wrapMode = platform::ClipWrapMode::Once;
  state->SetNormalizedTime(0);
  state->enabled = true;
  m_IsPlayingLegacyAnim = true;
  m_IsEndAnim = false;
}

void SceneLegacyAnimation::Show() { StartClip(m_ShowAnimName, true); }
void SceneLegacyAnimation::Hide() { StartClip(m_HideAnimName, false); }

void SceneLegacyAnimation::Update() {
  // The base goes first: a run it starts here takes its first step in this same call.
  SceneAnimation::Update();
  if (!platform::Application::IsPlaying()) return;
  // The clock is read even with no run in progress, so a new run's first step covers one frame and
  // not the idle time before it.
  const float now = platform::Time::GetRealtimeSinceStartup();
  m_DeltaTime = now - m_TimeAtLastFrame;
  m_TimeAtLastFrame = now;
  m_TimeAtCurrentFrame = now;
  if (!m_IsPlayingLegacyAnim) return;
  // Read directly, not through GetAnimation, which would look for another player and drop the
  // current state in the middle of a run.
  ClipAnimation* animation = m_Animation.Get();
  if (animation && m_CurrState && !m_IsEndAnim) {
    const float length = m_CurrState->GetLength();
    m_AccumTime += m_DeltaTime * m_CurrState->speed;
    // With length 0.5, speed 2 and frames of 0.1 seconds, the time reaches 0.2, then 0.4, then
    // 0.6, which is cut to 0.5 and sets the end flag.
    if (m_AccumTime >= length) {
      m_AccumTime = length;
      m_IsEndAnim = true;
    }
    // A clip of zero length goes straight to its end, which avoids dividing by 0.
    m_CurrState->SetNormalizedTime(length > 0 ? m_AccumTime / length : 1);
    animation->Sample();
    return;
  }
  // The frame after the last pose (or a player destroyed mid-run): the run ends here.
  if (animation && m_CurrState) m_CurrState->enabled = false;
  // The run is closed before the report, so a new run started from within OnShown or OnHidden is
  // not wiped by these lines.
  m_CurrState = nullptr;
  m_IsPlayingLegacyAnim = false;
  if (m_CurrIsShow) {
    OnShown();
  } else {
    OnHidden();
  }
}

void SceneLegacyAnimation::Reflect(platform::TypeBuilder<SceneLegacyAnimation>& t) {
  t.Field("m_Controller", &SceneLegacyAnimation::m_Controller)
      .Field("m_ShowAnimName", &SceneLegacyAnimation::m_ShowAnimName)
      .Field("m_HideAnimName", &SceneLegacyAnimation::m_HideAnimName);
}

}  // namespace game
