#include "bases/popup_properties.h"

#include "bases/base_hooks.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

void PopupProperties::SetRect(bool effect) {
  if (!rect) return;
  // A tween still running on the panel would carry it off the layout set here.
  Tweens::KillByTarget(rect.Get());
  const Vector2 s = effect ? scale2 : scale1;
  rect->SetLocalScale({s.x, s.y, 0});
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  rect->SetLocalPosition({0, 0, 0});
  cameraX = static_cast<float>(Screen::GetHeight() / 2);
  Log::Debug("======popup cameraX {}", cameraX);
}

void PopupProperties::OpenMe() { GetGameObject()->SetActive(true); }

void PopupProperties::OpenMe1() {
  GetGameObject()->SetActive(true);
  // Additive, so a close started while this still runs cancels it out instead of fighting it.
  if (rect) Tweens::BlendableScaleBy(rect.Get(), {1, 1, 0}, 0.25f);
}

void PopupProperties::CloseMe() {
  GetGameObject()->SetActive(false);
  BaseHooks::Call(BaseHooks::popupClosed);
}

Routine PopupProperties::Close() {
  if (rect) Tweens::BlendableScaleBy(rect.Get(), {-1, -1, 0}, 0.25f);
  co_await WaitForSeconds{0.25f};
  // The shrink may still owe its last frame; finished now, it cannot leave the collapsed
  // layout below zero and the next opening short of full size.
  if (rect) Tweens::KillByTarget(rect.Get(), true);
  PopupProperties::CloseMe();
  SetRect(true);
}

void PopupProperties::BtnClose() { CloseMe(); }

void PopupProperties::Reflect(TypeBuilder<PopupProperties>& t) {
  t.Field("rect", &PopupProperties::rect)
      .Method("OpenMe", &PopupProperties::OpenMe)
      .Method("CloseMe", &PopupProperties::CloseMe)
      .Method("BtnClose", &PopupProperties::BtnClose);
}

}  // namespace game
