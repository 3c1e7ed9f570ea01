/*
 * Builds the persistent navigation object in code and registers it as a template beside the
 * framework's components. The builder makes the canvas, shield and two cameras first, then hands
 * them to ManagerObject and raises the shield, leaving it in the state that the object's start-up
 * routine expects to clear.
 */
#include "navigation/navigation_module.h"

#include "navigation/controller.h"
#include "navigation/manager_object.h"
#include "navigation/scene_animation.h"
#include "navigation/scene_legacy_animation.h"
#include "navigation/tab_bar.h"
#include "navigation/tab_button.h"
#include "navigation/tab_controller.h"
#include "navigation/tab_sub_controller.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {

// The persistent object: its shield on a canvas drawn above every screen, the UI camera and
// the background camera. The shield starts up and opaque so the first frames show no flash;
// the object's start-up routine drops it.
platform::GameObject* BuildManagerObject(platform::Transform* parent) {
  using namespace platform;
  GameObject* root = GameObject::CreateWith<RectTransform>("ManagerObject", parent);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 100;
  GameObject* shieldObject = GameObject::CreateWith<RectTransform>("Shield", root->GetTransform());
  auto* rect = static_cast<RectTransform*>(shieldObject->GetTransform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  auto* shield = shieldObject->AddComponent<Image>();
  shield->color = Color::Black();
  GameObject* ui = GameObject::Create("UICamera", root->GetTransform());
  auto* uiCamera = ui->AddComponent<Camera>();
  // The UI camera clears nothing and has the higher depth, 10 against -10, so it draws over what
  // the background camera has already rendered.
  uiCamera->clearFlags = Camera::ClearFlags::Nothing;
  uiCamera->depth = 10;
  GameObject* bg = GameObject::Create("BgCamera", root->GetTransform());
  auto* bgCamera = bg->AddComponent<Camera>();
  bgCamera->backgroundColor = Color(0.98f, 0.93f, 0.84f, 1);
  bgCamera->depth = -10;

  // The references are assigned after AddComponent, so Awake must not depend on them;
  // SetUpCanvases, which does, waits a frame first.
  auto* object = root->AddComponent<ManagerObject>();
  object->m_Canvas = canvas;
  object->m_Shield = shield;
  object->m_UiCamera = uiCamera;
  object->m_BgCamera = bgCamera;
  // Needs m_Shield assigned, because the shield's object and colour are skipped when it is null.
  // It also moves the state to SHIELD_ON, without which the later ShieldOff would do nothing.
  object->ShieldOnColor();
  return root;
}

}  // namespace

void RegisterNavigationComponents(platform::ComponentRegistry& registry) {
  registry.Add<Controller>("Controller");
  registry.Add<SceneDefaultAnimation>("SceneDefaultAnimation");
  registry.Add<SceneLegacyAnimation>("SceneLegacyAnimation");
  registry.Add<ManagerObject>("ManagerObject");
  registry.Add<CameraDestroyer>("CameraDestroyer");
  registry.Add<DontChangeCanvasCamera>("DontChangeCanvasCamera");
  registry.Add<TabButton>("TabButton");
  registry.Add<TabBar>("TabBar");
  registry.Add<TabSubController>("TabSubController");
  registry.Add<TabController>("TabController")
      .Method("OnSelectionChangeEndEvent", &TabController::OnSelectionChangeEndEvent);
  // Only the builder function is passed; it makes a new object under the given parent when run.
  platform::Resources::RegisterPrefab("ManagerObject", BuildManagerObject);
}

}  // namespace game
