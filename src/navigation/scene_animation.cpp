/*
 * Turns a show or hide request into a run that moves, scales or fades a screen. StartShow and
 * StartHide only record the request; Update counts frames and then calls the virtual Show or Hide.
 * In SceneDefaultAnimation those set the two ends of the run and call Play, ApplyProgress writes
 * each eased value, and OnEndAnimation passes the end to Manager through OnShown or OnHidden.
 * Awake must have run before the first run, since it sets the duration and both easing functions.
 */
#include "navigation/scene_animation.h"

#include "navigation/controller.h"
#include "navigation/manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace game {

using platform::Vector2;

void SceneAnimation::StartShow() {
  m_StartState = StartState::SHOW;
  // Restarting the count gives a request that replaces a pending one its full wait.
  m_FrameCounter = 0;
}

void SceneAnimation::StartHide() {
  m_StartState = StartState::HIDE;
  m_FrameCounter = 0;
}

void SceneAnimation::OnShown() { Manager::OnShown(m_Controller.Get()); }
void SceneAnimation::OnHidden() { Manager::OnHidden(m_Controller.Get()); }

void SceneAnimation::Start() {
  // An added screen starts in its hidden pose; the main screen stays as loaded.
  if (platform::Application::IsPlaying() && m_Controller.Get() != Manager::MainController()) HideBeforeShowing();
}

void SceneAnimation::Update() {
  Tweener::Update();
  if (m_StartState == StartState::IDLE) return;
  // With a wait of 4, the first three updates after a request return here and the fourth goes on.
  if (++m_FrameCounter != WAIT_ANIM_FRAME) return;
  const StartState requested = m_StartState;
  // Cleared before the call, because Show and Hide may end at once and report to Manager; a
  // request made during that call would be lost if the state were reset afterwards.
  m_StartState = StartState::IDLE;
  if (requested == StartState::SHOW) {
    Show();
  } else {
    Hide();
  }
}

void SceneDefaultAnimation::Awake() {
  // A manager duration of 0 or less falls back to 0.283 seconds.
  m_AnimationDuration = Manager::SceneAnimationDuration() > 0 ? Manager::SceneAnimationDuration() : 0.283f;
  m_ShowEase = GetEasingFunction(m_ShowEaseType);
  m_HideEase = GetEasingFunction(m_HideEaseType);
}

platform::RectTransform* SceneDefaultAnimation::GetRectTransform() {
  if (!m_RectTransform) m_RectTransform = dynamic_cast<platform::RectTransform*>(GetTransform());
  return m_RectTransform.Get();
}

platform::RectTransform* SceneDefaultAnimation::GetCanvasRectTransform() {
  if (!m_CanvasRectTransform) {
    // The search begins at the parent, so a canvas on the screen's own object is not the one
    // measured.
    for (platform::Transform* t = GetTransform()->GetParent(); t; t = t->GetParent()) {
      if (auto* canvas = t->GetGameObject()->GetComponent<platform::Canvas>()) {
        m_CanvasRectTransform = canvas->GetRectTransform();
        break;
      }
    }
  }
  return m_CanvasRectTransform.Get();
}

platform::CanvasGroup* SceneDefaultAnimation::GetCanvasGroup() {
  if (!m_CanvasGroup) {
    platform::CanvasGroup* group = GetGameObject()->GetComponent<platform::CanvasGroup>();
    m_CanvasGroup = group ? group : GetGameObject()->AddComponent<platform::CanvasGroup>();
  }
  return m_CanvasGroup.Get();
}

Vector2 SceneDefaultAnimation::ScreenSize() {
  // Slide distances are in canvas units when an ancestor canvas exists; otherwise the screen's
  // pixel size stands in.
  if (platform::RectTransform* canvas = GetCanvasRectTransform()) return canvas->GetSize();
  return {static_cast<float>(platform::Screen::GetWidth()), static_cast<float>(platform::Screen::GetHeight())};
}

void SceneDefaultAnimation::HideBeforeShowing() {
  const Vector2 size = ScreenSize();
  platform::RectTransform* rect = GetRectTransform();
  switch (m_AnimationType) {
    case AnimationType::None: break;
    case AnimationType::Fade: GetCanvasGroup()->alpha = 0; break;
    case AnimationType::Scale: rect->SetLocalScale({0, 0, 0}); break;
    case AnimationType::SlideFromBottom: rect->SetAnchoredPosition({0, -size.y}); break;
    case AnimationType::SlideFromTop: rect->SetAnchoredPosition({0, size.y}); break;
    // Sideways slides keep the current y, while the vertical ones above set x to 0. These poses
    // must match the hidden ends in SetUpRun, or the first show would jump.
    case AnimationType::SlideFromLeft: rect->SetAnchoredPosition({-size.x, rect->GetAnchoredPosition().y}); break;
    case AnimationType::SlideFromRight: rect->SetAnchoredPosition({size.x, rect->GetAnchoredPosition().y}); break;
  }
}

void SceneDefaultAnimation::SetUpRun(bool show) {
  const Vector2 size = ScreenSize();
  // Fade and Scale keep this zero as their hidden end and use 1 as the shown one; Fade reads only
  // x. For SlideFromRight on a canvas 640 wide with y at 0, a show runs from (640, 0) to (0, 0)
  // and a hide runs back.
  Vector2 hidden{0, 0};
  Vector2 shown{0, 0};
  const float y = GetRectTransform()->GetAnchoredPosition().y;
  switch (m_AnimationType) {
    case AnimationType::None: return;
    case AnimationType::Fade:
    case AnimationType::Scale: shown = {1, 1}; break;
    case AnimationType::SlideFromBottom: hidden = {0, -size.y}; break;
    case AnimationType::SlideFromTop: hidden = {0, size.y}; break;
    case AnimationType::SlideFromLeft:
      hidden = {-size.x, y};
      shown = {0, y};
      break;
    case AnimationType::SlideFromRight:
      hidden = {size.x, y};
      shown = {0, y};
      break;
  }
  m_Start = show ? hidden : shown;
  m_End = show ? shown : hidden;
}

void SceneDefaultAnimation::Show() {
  if (m_AnimationType == AnimationType::None) {
    // Without a run there is no OnEndAnimation, so the end is reported here.
    OnShown();
    return;
  }
  SetUpRun(true);
  // ApplyProgress picks its easing function by this state and OnEndAnimation picks its report by
  // it, so it is set before Play.
  m_State = State::SHOW;
  Play();
}

void SceneDefaultAnimation::Hide() {
  if (m_AnimationType == AnimationType::None) {
    OnHidden();
    return;
  }
  SetUpRun(false);
  m_State = State::HIDE;
  Play();
}

void SceneDefaultAnimation::ApplyProgress(float p) {
  const EasingFunction ease = m_State == State::SHOW ? m_ShowEase : m_HideEase;
  switch (m_AnimationType) {
    case AnimationType::None: break;
    case AnimationType::Fade: GetCanvasGroup()->alpha = ease(m_Start.x, m_End.x, p); break;
    case AnimationType::Scale:
      GetRectTransform()->SetLocalScale({ease(m_Start.x, m_End.x, p), ease(m_Start.y, m_End.y, p), 1});
      break;
    default: GetRectTransform()->SetAnchoredPosition({ease(m_Start.x, m_End.x, p), ease(m_Start.y, m_End.y, p)});
  }
}

void SceneDefaultAnimation::OnEndAnimation() {
  const State ended = m_State;
  // Reset before the report, so that a run started from within it keeps the state it sets.
  m_State = State::IDLE;
  if (ended == State::HIDE) {
    OnHidden();
  } else if (ended == State::SHOW) {
    OnShown();
  }
}

}  // namespace game
