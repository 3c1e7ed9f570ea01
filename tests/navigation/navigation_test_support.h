#pragma once
// A fresh engine with the navigation framework registered and small screen scenes whose
// controllers write every notification into a journal.

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "navigation/controller.h"
#include "navigation/manager.h"
#include "navigation/manager_object.h"
#include "navigation/navigation_module.h"
#include "navigation/scene_animation.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "support/test_support.h"

namespace nav_test {

/// Writes "scene:Hook" (and "scene:OnActive:payload") into a shared journal.
class JournalController : public game::Controller {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  /// The newest controller of each scene name.
  static inline std::map<std::string, platform::Ref<JournalController>> newest;
  std::string name;

  void Awake() override { newest[name] = this; }

  std::string SceneName() override { return name; }
  void OnActive(const std::any& data) override { Note("OnActive:" + game::PayloadText(data)); }
  void OnReFocus() override { Note("OnReFocus"); }
  void OnShown() override { Note("OnShown"); }
  void OnHidden() override { Note("OnHidden"); }

 private:
  void Note(const std::string& what) {
    if (journal) journal->push_back(name + ":" + what);
  }
};

class NavigationTest : public testing_support::EngineTest {
 protected:
  NavigationTest() {
    platform::RegisterUiComponents(engine().GetRegistry());
    game::RegisterNavigationComponents(engine().GetRegistry());
    JournalController::journal = &journal;
    JournalController::newest.clear();
  }
  ~NavigationTest() override { JournalController::journal = nullptr; }

  /// Registers a screen scene: a root with the controller, its canvas and a sliding panel.
  static void AddScreen(
      const std::string& name,
      game::SceneDefaultAnimation::AnimationType type = game::SceneDefaultAnimation::AnimationType::SlideFromRight,
      bool fullScreen = false) {
    platform::SceneManager::Register(name, [name, type, fullScreen] {
      using namespace platform;
      GameObject* root = GameObject::CreateWith<RectTransform>(name);
      // The name is known before Awake, which runs when the construction ends.
      auto* controller = root->AddComponent<JournalController>();
      controller->name = name;
      controller->FullScreen = fullScreen;
      GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas", root->GetTransform());
      auto* canvas = canvasObject->AddComponent<Canvas>();
      canvas->UpdateCanvasLayout();
      GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", canvasObject->GetTransform());
      auto* animation = panel->AddComponent<game::SceneDefaultAnimation>();
      animation->m_AnimationType = type;
      animation->m_Controller = controller;
      controller->Animation = animation;
    });
  }

  void Frame() { engine().Step(1.0f / 60); }
  void Frames(int n) { engine().StepFrames(n); }
  void Seconds(float s) { engine().StepSeconds(s); }
  void Back() {
    engine().QueueInput(platform::InputEvent::KeyDown(platform::KeyCode::Escape));
    Frame();
    engine().QueueInput(platform::InputEvent::KeyUp(platform::KeyCode::Escape));
  }
  /// Loads `name` as the main screen and lets both fades finish.
  void StartOn(const std::string& name) {
    game::Manager::Load(name);
    Seconds(2);
  }
  static JournalController* Top() { return dynamic_cast<JournalController*>(game::Manager::TopController()); }

  std::vector<std::string> journal;
};

}  // namespace nav_test
