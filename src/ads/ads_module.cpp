#include "ads/ads_module.h"

#include "ads/app_open_ad_manager.h"
#include "platform/core/component_registry.h"

namespace game {

void RegisterAdsComponents(platform::ComponentRegistry& registry) { registry.Add<AppOpenAdManager>("AppOpenAdManager"); }

}  // namespace game
