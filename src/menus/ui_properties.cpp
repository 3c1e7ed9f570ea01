/*
 * Opens the shared popups through references that Reflect registers by name. Each reference is
 * tested before use, so an unassigned popup is skipped while the rest of the call still runs.
 */
#include "menus/ui_properties.h"

#include "ads/app_open_ad_manager.h"
#include "data/data_param.h"
#include "menus/rating_pop_up.h"
#include "menus/select_hand.h"
#include "menus/warning_internet_panel.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/reachability.h"

namespace game {

using namespace platform;

// True means offline: the result is a test for NotReachable, not for a usable connection.
bool UIProperties::CheckInternet() const {
  return Network::GetInternetReachability() == NetworkReachability::NotReachable;
}

void UIProperties::ShowWarningInternetPanel() {
  // The popup itself arrives with the menus; until then the player learns it from the log.
  Log::Debug("======no internet: the action needs the network");
  if (warningInternetPanel) {
    warningInternetPanel->OpenMe1();
    // The last sibling is drawn over the others under the same parent, so an open popup cannot
    // cover the warning.
    warningInternetPanel->GetTransform()->SetAsLastSibling();
  }
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ActiveNativeAds(false, 0, nullptr);
}

void UIProperties::ShowSelectLevel() {}

void UIProperties::ShowShop() {
  if (Shop) Shop->GetGameObject()->SetActive(false);
}

void UIProperties::ShowSetting() {}

void UIProperties::ShowRating() {
  if (ratePanel) ratePanel->OpenMe();
  // Set even when no rating panel is assigned.
  DataParam::isShowRating = true;
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ActiveNativeAds(false, 0, nullptr);
}

void UIProperties::Reflect(TypeBuilder<UIProperties>& t) {
  t.Field("warningInternetPanel", &UIProperties::warningInternetPanel)
      .Field("ratePanel", &UIProperties::ratePanel)
      .Field("parentPopup", &UIProperties::parentPopup)
      .Field("Shop", &UIProperties::Shop)
      .Field("RatingPanel", &UIProperties::RatingPanel);
}

}  // namespace game
