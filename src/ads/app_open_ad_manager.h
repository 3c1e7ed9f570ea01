#pragma once
// The advertising manager every screen asks for ads through: interstitials, rewarded ads,
// app-open ads, the banner and native panels, each request naming its placement. This build
// has no ad network yet: requests are logged and find no ad ready, so a rewarded action never
// runs (as when no ad can be shown) and play goes on at once.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"

namespace platform {
class Transform;
}

namespace game {

class AppOpenAdManager : public platform::Component {
 public:
  /// The first manager created; later ones leave it alone.
  static inline platform::Instance<AppOpenAdManager> instance{};

  /// The current manager, or null when none exists.
  static AppOpenAdManager* Get() { return instance.get().Get(); }

  void Awake() override;

  /// Requests an interstitial for placement `_nameInter`; the caller goes on at once.
  virtual void ShowInter(const std::string& _nameInter);
  /// Requests a rewarded ad for placement `name`; `_Action` runs only if the reward is earned.
  virtual void ShowReward(std::function<void()> _Action, const std::string& name);
  /// Requests an app-open ad for placement `_nameAOA`.
  virtual void ShowAdIfAvaiable(const std::string& _nameAOA);
  /// Hides every native panel, then shows panel `index` under `point` when `show` is set.
  virtual void ActiveNativeAds(bool show, int index, platform::Transform* point);
  /// Makes the banner visible if it is not already.
  void ShowBanner();
  /// Reloads the collapsible banner when its interval has passed.
  void AutoShowBannerAdaptive();

  static void Reflect(platform::TypeBuilder<AppOpenAdManager>& t);
};

}  // namespace game
