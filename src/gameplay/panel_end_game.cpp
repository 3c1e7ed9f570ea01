/*
 * Asks the ad manager for its adaptive banner from Start, and does nothing when no manager exists.
 */
#include "gameplay/panel_end_game.h"

#include "ads/app_open_ad_manager.h"
#include "platform/core/component_registry.h"

namespace game {

void PanelEndGame::Start() {
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->AutoShowBannerAdaptive();
}

void PanelEndGame::Reflect(platform::TypeBuilder<PanelEndGame>& /*t*/) {}

}  // namespace game
