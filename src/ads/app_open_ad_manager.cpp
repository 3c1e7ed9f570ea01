#include "ads/app_open_ad_manager.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

using platform::Log;

void AppOpenAdManager::Awake() {
  // The run's one manager lives across every scene load, or the first level load would take
  // every ad request and native panel with it; a later copy is ignored.
  if (instance.Claim(this)) platform::DontDestroyOnLoad(GetGameObject());
}

void AppOpenAdManager::ShowInter(const std::string& _nameInter) {
  Log::Info("ads: no interstitial ready for '{}'", _nameInter);
}

void AppOpenAdManager::ShowReward(std::function<void()> /*_Action*/, const std::string& name) {
  Log::Info("ads: no rewarded ad ready for '{}'; the reward is not granted", name);
}

void AppOpenAdManager::ShowAdIfAvaiable(const std::string& _nameAOA) {
  Log::Info("ads: no app-open ad ready for '{}'", _nameAOA);
}

void AppOpenAdManager::ActiveNativeAds(bool show, int index, platform::Transform* /*point*/) {
  Log::Info("ads: native panel {} {}", index, show ? "display" : "hide");
}

void AppOpenAdManager::ShowBanner() { Log::Info("ads: no banner loaded"); }

void AppOpenAdManager::AutoShowBannerAdaptive() { Log::Info("ads: no banner to reload"); }

void AppOpenAdManager::Reflect(platform::TypeBuilder<AppOpenAdManager>& /*t*/) {}

}  // namespace game
