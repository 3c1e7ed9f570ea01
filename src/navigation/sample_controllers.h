#pragma once
// The sample application of the navigation framework: a start component, a loading screen, a
// top screen, a selection screen, a game screen, a pop-up and an empty template screen. Each
// logs its lifecycle, which makes the order of notifications visible. These small screens
// share one header, as they are read and copied together.

#include <string>

#include "navigation/controller.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {
class Text;
}

namespace game {

class KelObject;

/// The sample's start: after a second it names the loading screen and opens "DTop".
class DMain : public platform::Component {
 public:
  void Start() override;

 private:
  platform::Routine Begin();
};

class DTopController : public Controller {
 public:
  static constexpr const char* SCENE_NAME = "DTop";
  /// The title, which drops in each time the screen becomes active.
  platform::Ref<KelObject> m_Title;
  std::string SceneName() override { return SCENE_NAME; }
  /// Opens two pop-ups, "Popup1" and "Popup2".
  void OnButtonTap();
  /// Opens "DSelect" on top.
  void OnSelectTap();
  void OnActive(const std::any& data) override;
  void OnShown() override;
  void OnHidden() override;
  void OnReFocus() override;
};

class DSelectController : public Controller {
 public:
  static constexpr const char* DSELECT_SCENE_NAME = "DSelect";
  std::string SceneName() override { return DSELECT_SCENE_NAME; }
  /// Replaces everything with "DGame".
  void OnGameButtonTap();
  void OnActive(const std::any& data) override;
  void OnShown() override;
  void OnHidden() override;
};

class DGameController : public Controller {
 public:
  static constexpr const char* SCENE_NAME = "DGame";
  std::string SceneName() override { return SCENE_NAME; }
  /// Shows the loading screen for a second, then goes back to "DTop".
  void OnButtonTap();
  void OnActive(const std::any& data) override;
  void OnShown() override;
  void OnHidden() override;

 private:
  platform::Routine LoadingToTop();
};

class DPopupController : public Controller {
 public:
  static constexpr const char* SCENE_NAME = "DPopup";
  /// Shows the payload the pop-up was opened with.
  platform::Ref<platform::Text> m_Text;
  std::string m_Data;

  std::string SceneName() override { return SCENE_NAME; }
  void OnActive(const std::any& data) override;
  void OnShown() override;
  void OnHidden() override;
  void OnReFocus() override;
};

class DLoadingController : public Controller {
 public:
  static constexpr const char* SCENE_NAME = "DLoading";
  std::string SceneName() override { return SCENE_NAME; }
  /// The loading screen's close button.
  void CloseScreen();
};

/// An empty screen to copy from.
class TemplateController : public Controller {
 public:
  static constexpr const char* TEMPLATE_SCENE_NAME = "Template";
  std::string SceneName() override { return TEMPLATE_SCENE_NAME; }
};

/// Registers the sample's scenes: "DStart" (holding DMain), "DLoading", "DTop", "DPopup",
/// "DSelect", "DGame" and "Template".
void RegisterNavigationSampleScenes();

}  // namespace game
