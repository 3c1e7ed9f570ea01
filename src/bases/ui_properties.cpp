#include "bases/ui_properties.h"

#include "bases/base_hooks.h"
#include "bases/popup_properties.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/reachability.h"

namespace game {

using namespace platform;

bool UIProperties::CheckInternet() const {
  return Network::GetInternetReachability() == NetworkReachability::NotReachable;
}

void UIProperties::ShowWarningInternetPanel() {
  // The popup itself arrives with the menus; until then the player learns it from the log.
  Log::Debug("======no internet: the action needs the network");
  if (warningInternetPanel) {
    warningInternetPanel->OpenMe1();
    warningInternetPanel->GetTransform()->SetAsLastSibling();
  }
  BaseHooks::Call(BaseHooks::hideNativeAds);
}

void UIProperties::ShowSelectLevel() {}

void UIProperties::ShowShop() {
  if (Shop) Shop->GetGameObject()->SetActive(false);
}

void UIProperties::ShowSetting() {}

void UIProperties::ShowRating() {
  if (ratePanel) ratePanel->OpenMe();
  BaseHooks::Call(BaseHooks::ratingShown);
  BaseHooks::Call(BaseHooks::hideNativeAds);
}

void UIProperties::Reflect(TypeBuilder<UIProperties>& t) {
  t.Field("warningInternetPanel", &UIProperties::warningInternetPanel)
      .Field("ratePanel", &UIProperties::ratePanel)
      .Field("parentPopup", &UIProperties::parentPopup)
      .Field("Shop", &UIProperties::Shop)
      .Field("RatingPanel", &UIProperties::RatingPanel);
}

}  // namespace game
