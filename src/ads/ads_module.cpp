/*
 * Ties each ad component type to a text name equal to its class name; data that uses a name breaks
 * if the string changes.
 */
#include "ads/ads_module.h"

#include "ads/ad_room.h"
#include "ads/app_open_ad_manager.h"
#include "ads/gdpr_script.h"
#include "ads/house_ad_overlay.h"
#include "platform/core/component_registry.h"

namespace game {

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
  registry.Add<AdRoom>("AdRoom");
  registry.Add<AppOpenAdManager>("AppOpenAdManager");
  registry.Add<GDPRScript>("GDPRScript");
  registry.Add<HouseAdOverlay>("HouseAdOverlay");
}

}  // namespace game
