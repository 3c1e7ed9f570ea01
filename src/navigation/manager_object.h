#pragma once
// The one persistent object of the navigation framework: a full-screen shield that fades in
// before a main screen is replaced and out after the new one has loaded, the UI camera every
// screen canvas draws with, a background camera, and the back key turned into the front-most
// screen's OnKeyBack.

#include "navigation/tweener.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"

namespace platform {
class Camera;
class Canvas;
class Image;
}  // namespace platform

namespace game {

class ManagerObject : public Tweener {
 public:
  enum class State { SHIELD_OFF, SHIELD_ON, SHIELD_FADE_IN, SHIELD_FADE_OUT, SCENE_LOADING };

  /// The last created instance.
  static inline platform::Instance<ManagerObject> instance{};

  platform::Ref<platform::Canvas> m_Canvas;
  platform::Ref<platform::Camera> m_BgCamera;
  platform::Ref<platform::Camera> m_UiCamera;
  platform::Ref<platform::Image> m_Shield;
  EaseType m_FadeInEaseType = EaseType::easeInOutExpo;
  EaseType m_FadeOutEaseType = EaseType::easeInOutExpo;
  /// Colour of the shield during fades and for ShieldOnColor.
  platform::Color m_ShieldColor = platform::Color::Black();

  /// Fades the shield in (alpha 0 to 1) before a main screen is replaced.
  void FadeOutScene();
  /// Fades the shield out (alpha 1 to 0) after a main screen has loaded.
  void FadeInScene();
  void OnFadedOut();
  void OnFadedIn();
  /// Raises an invisible shield that only takes the touches (from SHIELD_OFF only).
  void ShieldOn();
  /// Raises the shield in its colour (from SHIELD_OFF only).
  void ShieldOnColor();
  /// Drops a raised shield (from SHIELD_ON only).
  void ShieldOff();

  bool Active() const { return m_Active; }
  /// Shows or hides the shield image's object.
  void SetActive(bool active);
  platform::Camera* UICamera() const { return m_UiCamera.Get(); }
  /// Switches the background camera's object on or off, when it exists.
  void ActivateBackgroundCamera(bool active);
  State GetState() const { return m_State; }

  void ApplyProgress(float progress) override;
  void OnEndAnimation() override;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  platform::Routine SetUpCanvases();

  bool m_Active = false;
  State m_State = State::SHIELD_OFF;
  EasingFunction m_FadeInEase = easing::easeInOutExpo;
  EasingFunction m_FadeOutEase = easing::easeInOutExpo;
  float m_StartAlpha = 0;
  float m_EndAlpha = 0;
};

/// Put on a main screen's own camera: when that camera goes, the background camera comes back.
class CameraDestroyer : public platform::Component {
 public:
  void OnDestroy() override;
};

/// A marker that keeps a canvas away from the navigation camera set-up.
class DontChangeCanvasCamera : public platform::Component {};

}  // namespace game
