/*
 * Passes a screen's show and hide requests to its animation, or reports them to Manager as
 * finished when it has none, and prepares the canvas and its shield. SetupCanvas must run before
 * CreateShield, which relies on the canvas it finds and the sorting order it sets.
 */
#include "navigation/controller.h"

#include "navigation/manager.h"
#include "navigation/manager_object.h"
#include "navigation/scene_animation.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {

void Controller::OnKeyBack() { Manager::Close(); }

void Controller::Show() {
  if (SceneAnimation* animation = Animation.Get()) {
    animation->StartShow();
  } else {
    // A screen without an animation is shown at once, so it cannot block the stack.
    Manager::OnShown(this);
  }
}

void Controller::Hide() {
  if (SceneAnimation* animation = Animation.Get()) {
    animation->StartHide();
  } else {
    // Manager pops the top screen and requests its unload before Hide returns.
    Manager::OnHidden(this);
  }
}

void Controller::SetupCanvas(int sortingOrder) {
  if (!m_Canvas) m_Canvas = GetComponentInChildren<platform::Canvas>(true);
  platform::Canvas* canvas = m_Canvas.Get();
  if (!canvas) return;
  canvas->sortingOrder = sortingOrder;
  if (ManagerObject* object = Manager::Object()) canvas->worldCamera = object->UICamera();
}

void Controller::CreateShield() {
  platform::Canvas* canvas = m_Canvas.Get();
  // Order 0 is the main screen, which has nothing below to dim. An existing shield is kept, so a
  // repeated call adds none.
  if (m_Shield || !canvas || canvas->sortingOrder <= 0) return;
  platform::GameObject* go =
      platform::GameObject::CreateWith<platform::RectTransform>("Shield", canvas->GetTransform());
  const int uiLayer = platform::ProjectSettings::Get().NameToLayer("UI");
  if (uiLayer >= 0) go->SetLayer(uiLayer);
  go->AddComponent<platform::Image>()->color = Manager::ShieldColor();
  auto* rect = static_cast<platform::RectTransform*>(go->GetTransform());
  // As first sibling the shield is drawn behind the rest of the canvas's content.
  rect->SetAsFirstSibling();
  rect->SetLocalScale({1, 1, 1});
  const platform::Vector3 p = rect->GetLocalPosition();
  rect->SetLocalPosition({p.x, p.y, 0});
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  // With the anchors at the corners, these offsets push each edge 2 units past the canvas, so no
  // gap shows at the border.
  rect->SetOffsetMax({2, 2});
  rect->SetOffsetMin({-2, -2});
  m_Shield = go;
}

void Controller::Reflect(platform::TypeBuilder<Controller>& t) {
  t.Field("m_Canvas", &Controller::m_Canvas)
      .Field("m_Camera", &Controller::m_Camera)
      .Field("FullScreen", &Controller::FullScreen)
      .Method("OnButtonBack", &Controller::OnButtonBack);
}

}  // namespace game
