/*
 * Builds a screen's popups the first time they are needed and reuses them afterwards. Each Show
 * method first calls Ensure, which fills the popup's slot and lays it out, and gives up if that
 * fails. Warning, settings and rating popups are then opened and the native ad hidden, while the
 * level list and shop are only prepared and left inactive.
 */
#include "bases/ui_properties.h"

#include "bases/base_hooks.h"
#include "bases/popup_properties.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/services/reachability.h"
#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

bool UIProperties::CheckInternet() const {
  return Network::GetInternetReachability() == NetworkReachability::NotReachable;
}

bool UIProperties::Ensure(Ref<PopupProperties>& slot, const std::string& path, bool effect) {
  if (slot) return true;
  // Without a popup layer the new popup goes under this screen's own transform.
  GameObject* made = Instantiate(Resources::Load<Prefab>(path), parentPopup ? parentPopup.Get() : GetTransform());
  ERR_FAIL_IF_V(!made, false, "the popup '{}' could not be built", path);
  PopupProperties* popup = made->GetComponent<PopupProperties>();
  if (!popup) {
    Log::Error("the popup '{}' has no popup component", path);
    // The unusable object is removed and the slot stays empty, so the next call tries again.
    Destroy(made);
    return false;
  }
  slot = Ref<PopupProperties>(popup);
  // Layout happens only at creation. A collapsed popup starts at scale 0, which OpenMe1's added 1
  // brings to full size.
  popup->SetRect(effect);
  return true;
}

void UIProperties::ShowWarningInternetPanel() {
  Log::Debug("======no internet: the action needs the network");
  if (!Ensure(warningInternetPanel, "WarningInternetPanel_0", true)) return;
  warningInternetPanel->OpenMe1();
  // Moves the popup behind its siblings in order, so that it is drawn over them.
  warningInternetPanel->GetTransform()->SetAsLastSibling();
  BaseHooks::Call(BaseHooks::hideNativeAds);
}

void UIProperties::ShowSelectLevel() {
  if (!Ensure(selectLevel, "Panel/SelectLevel_0", false)) return;
  selectLevel->GetGameObject()->SetActive(false);
}

void UIProperties::ShowShop() {
  // Must be read before Ensure fills the slot, so only a new shop is moved aside. With a screen
  // height of 1920, cameraX is 960 and x becomes 480.
  const bool made = !Shop;
  if (!Ensure(Shop, "Panel/SelectHand_0", false)) return;
  // The shop waits off to the side; the gameplay screen slides it in.
  if (made && Shop->rect) Shop->rect->SetLocalPosition({Shop->cameraX * 0.5f, 0, 0});
  Shop->GetGameObject()->SetActive(false);
}

void UIProperties::ShowSetting() {
  if (!Ensure(settingPanel, "SettingPopUp_0", true)) return;
  settingPanel->OpenMe1();
  settingPanel->GetTransform()->SetAsLastSibling();
  BaseHooks::Call(BaseHooks::hideNativeAds);
}

void UIProperties::ShowRating() {
  if (!Ensure(ratePanel, "Panel/RatePopUp_0", false)) return;
  ratePanel->OpenMe();
  // Reached only when the popup exists, so a failed build does not count as an offer.
  BaseHooks::Call(BaseHooks::ratingShown);
  BaseHooks::Call(BaseHooks::hideNativeAds);
}

void UIProperties::Reflect(TypeBuilder<UIProperties>& t) {
  t.Field("selectLevel", &UIProperties::selectLevel)
      .Field("warningInternetPanel", &UIProperties::warningInternetPanel)
      .Field("ratePanel", &UIProperties::ratePanel)
      .Field("parentPopup", &UIProperties::parentPopup)
      .Field("settingPanel", &UIProperties::settingPanel)
      .Field("Shop", &UIProperties::Shop)
      .Field("RatingPanel", &UIProperties::RatingPanel);
}

}  // namespace game
