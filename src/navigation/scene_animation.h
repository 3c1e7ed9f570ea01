#pragma once
// The per-screen show and hide animations: a request waits four frames (so a newly loaded
// scene can settle), then runs and reports its end to Manager. SceneDefaultAnimation fades,
// scales or slides the screen's rectangle.

#include "navigation/tweener.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"

namespace platform {
class CanvasGroup;
class RectTransform;
}  // namespace platform

namespace game {

class Controller;

class SceneAnimation : public Tweener {
 public:
  enum class StartState { IDLE, SHOW, HIDE };
  /// Frames a request waits before its run starts.
  static constexpr int WAIT_ANIM_FRAME = 4;

  /// The screen this animation belongs to.
  platform::Ref<Controller> m_Controller;

  /// Puts an added screen in its hidden pose before its first show.
  virtual void HideBeforeShowing() {}
  /// Starts the show run; must end in OnShown(). By default it ends at once.
  virtual void Show() { OnShown(); }
  /// Starts the hide run; must end in OnHidden(). By default it ends at once.
  virtual void Hide() { OnHidden(); }

  /// Requests a show run four frames from now; a newer request replaces it.
  void StartShow();
  /// Requests a hide run four frames from now; a newer request replaces it.
  void StartHide();
  /// Hands the end of a show run to Manager.
  void OnShown();
  /// Hands the end of a hide run to Manager.
  void OnHidden();

  StartState GetStartState() const { return m_StartState; }

  void Start() override;
  void Update() override;

 protected:
  StartState m_StartState = StartState::IDLE;
  int m_FrameCounter = 0;
};

class SceneDefaultAnimation : public SceneAnimation {
 public:
  enum class AnimationType { None, Fade, Scale, SlideFromBottom, SlideFromTop, SlideFromLeft, SlideFromRight };
  enum class State { IDLE, SHOW, HIDE };

  AnimationType m_AnimationType = AnimationType::SlideFromRight;
  EaseType m_ShowEaseType = EaseType::easeInOutExpo;
  EaseType m_HideEaseType = EaseType::easeInOutExpo;

  void HideBeforeShowing() override;
  void Show() override;
  void Hide() override;
  void ApplyProgress(float progress) override;
  void OnEndAnimation() override;

  /// The object's own rectangle.
  platform::RectTransform* GetRectTransform();
  /// The rectangle of the nearest ancestor canvas, remembered once found; null without one.
  platform::RectTransform* GetCanvasRectTransform();
  /// The object's own canvas group, added when missing (a fade needs one).
  platform::CanvasGroup* GetCanvasGroup();
  float GetDuration() const { return m_AnimationDuration; }

  void Awake() override;

 private:
  /// Sets up the run's start and end for a show (`show`) or hide.
  void SetUpRun(bool show);
  platform::Vector2 ScreenSize();

  platform::Vector2 m_Start{0, 0};
  platform::Vector2 m_End{0, 0};
  platform::Ref<platform::RectTransform> m_RectTransform;
  platform::Ref<platform::RectTransform> m_CanvasRectTransform;
  platform::Ref<platform::CanvasGroup> m_CanvasGroup;
  State m_State = State::IDLE;
  EasingFunction m_ShowEase = easing::easeInOutExpo;
  EasingFunction m_HideEase = easing::easeInOutExpo;
};

}  // namespace game
