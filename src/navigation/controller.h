#pragma once
// The base of the component on the root of every navigation screen scene: it receives the
// screen's lifecycle notifications from Manager and owns the screen's canvas, camera and shield.

#include <any>
#include <string>

#include "navigation/manager_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
class Camera;
class Canvas;
class GameObject;
}  // namespace platform

namespace game {

class SceneAnimation;

/// Anything that names the scene it belongs to.
class IController {
 public:
  virtual ~IController() = default;
  /// The screen's scene name.
  virtual std::string SceneName() = 0;
};

class Controller : public platform::Component, public IController {
 public:
  /// The screen's canvas; found among the children on the first SetupCanvas when unset.
  platform::Ref<platform::Canvas> m_Canvas;
  /// A camera that belongs to the screen, or none.
  platform::Ref<platform::Camera> m_Camera;
  /// The screen covers everything below it: the screen below is switched off once it shows.
  bool FullScreen = false;
  /// Plays the screen's show and hide animations.
  platform::Ref<SceneAnimation> Animation;
  /// The record the screen was opened with; set by Manager when the scene has loaded.
  ManagerData Data;

  /// Once, right after the scene has loaded, with the record's payload.
  virtual void OnActive(const std::any& /*data*/) {}
  /// When the screen above this one has been closed and unloaded.
  virtual void OnReFocus() {}
  /// When the screen has become fully visible.
  virtual void OnShown() {}
  /// When the screen has become hidden (added screens) or is about to be replaced (main screen).
  virtual void OnHidden() {}
  /// The back key while this screen is on top; closes it by default.
  virtual void OnKeyBack();
  /// A hook for an on-screen back button.
  virtual void OnButtonBack() {}

  /// Asks the animation for the show run (it starts four frames later).
  void Show();
  /// Asks the animation for the hide run.
  void Hide();
  /// Puts the dimming shield under a stacked screen (never under the main screen).
  void CreateShield();
  /// Sorts the screen's canvas at `sortingOrder` and draws it with the navigation UI camera.
  void SetupCanvas(int sortingOrder);

  platform::Canvas* GetCanvas() const { return m_Canvas.Get(); }
  platform::Camera* GetCamera() const { return m_Camera.Get(); }
  /// The shield made for this screen, or null.
  platform::GameObject* GetShield() const { return m_Shield.Get(); }

  static void Reflect(platform::TypeBuilder<Controller>& t);

 private:
  platform::Ref<platform::GameObject> m_Shield;
};

}  // namespace game
