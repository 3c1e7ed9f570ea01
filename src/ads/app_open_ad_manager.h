#pragma once
// The advertising manager every screen asks for ads through: interstitials, rewarded ads and
// app-open ads from the mediation SDK with their pacing and rewards, and the collapsible
// banner and native panels from the ad network once consent is settled. One manager lives
// for the whole run and survives scene loads.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/statics.h"
#include "platform/services/ad_network_sdk.h"
#include "platform/services/mediation_sdk.h"

namespace platform {
class GameObject;
class RawImage;
class Sprite;
class Text;
class Transform;
}  // namespace platform

namespace game {

/// One native slot: the panel the game draws the ad in, its views and the ad it holds.
struct NativeAdsInfo {
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::RawImage> adIcon;
  platform::Ref<platform::RawImage> adChoices;
  platform::Ref<platform::Text> adHeadlineText;
  platform::Ref<platform::Text> adCallToActionText;
  /// Body text view; our panels show the advertiser's line under the headline.
  platform::Ref<platform::Text> adBodyText;
  std::string nativeId;
  std::string nativeIdIOS;
  /// An ad was delivered into this slot since the last request.
  bool loaded = false;
  /// The panel's views hold a delivered ad (kept while a refresh loads the next one); an
  /// empty panel is never put on screen.
  bool filled = false;
  /// The loader id of the last request (0 before any).
  int adLoaderNative = 0;
  std::optional<platform::NativeAdContent> nativeAd;
  std::shared_ptr<platform::Sprite> adIconTexture;
  std::shared_ptr<platform::Sprite> adChoicesTexture;
};

class AppOpenAdManager : public platform::Component {
 public:
  // Settings (editor values).
  std::vector<std::string> MaxSdkKey{"local-house-ads"};
  std::vector<std::string> IDBANNER;
  std::vector<std::string> IDINTER{"house-inter"};
  std::vector<std::string> IDAOA{"house-aoa"};
  std::vector<std::string> IDREWARD{"house-reward"};
  std::vector<std::string> MaxSdkKeyIOS, IDBANNERIOS, IDINTERIOS, IDAOAIOS, IDREWARDIOS;
  /// Banner and native ads use the test units.
  bool adtest = false;

  // Resolved at run time.
  std::string maxSdkKey, idInter, idAOA, idReward;
  /// Placement of the interstitial, app-open and rewarded ad most recently shown.
  std::string nameInter, nameAOA, nameVideo;
  /// The rewarded ad now showing has reported the reward.
  bool reward = false;

  // Banner and native settings and state.
  std::string nativeIdAdsTest = "house-native-test";
  std::string IDBANNERCOLLAPSIBLEANDROID = "house-banner";
  std::string IDBANNERCOLLAPSIBLEANDROIDTEST = "house-banner-test";
  std::string IDBANNERCOLLAPSIBLEIOS, IDBANNERCOLLAPSIBLEIOSTEST;
  std::string idBanner, idNative;
  std::vector<NativeAdsInfo> nativeAds;
  platform::AdRequest adRequest;
  platform::AdSize adaptiveSize;
  bool collapsibleBannerIsExpand = false;
  bool bannerOK = false;

  /// The first manager created; later ones leave it alone.
  static inline platform::Instance<AppOpenAdManager> instance{};
  /// True from a full-screen show until shortly after it closes; resumes then show no app-open ad.
  static inline platform::Static<bool> ResumeFromAds{false};
  /// The reward action handed over by the last ShowReward.
  static inline platform::Static<std::function<void()>> rewardAc_{};

  /// The current manager, or null when none exists.
  static AppOpenAdManager* Get() { return instance.get().Get(); }

  /// Registers the first manager and keeps it across scene loads.
  void Awake() override;
  /// First enable: starts the mediation SDK and the interval clocks.
  void OnEnable() override;
  /// Resuming shows "BackToGame" unless an ad just closed or the loading scene is up.
  void OnApplicationPause(bool paused) override;

  /// Requests an interstitial for placement `_nameInter`; the caller goes on at once.
  virtual void ShowInter(const std::string& _nameInter);
  /// Requests a rewarded ad for placement `name`; `_Action` runs once if the reward is earned.
  virtual void ShowReward(std::function<void()> _Action, const std::string& name);
  /// Requests an app-open ad for placement `_nameAOA`.
  virtual void ShowAdIfAvaiable(const std::string& _nameAOA);
  void LoadInterstitialAd();
  void LoadRewardedAd();
  void LoadAOA();

  /// Starts the ad network after the consent flow; then the first native ad and the banner.
  void InitAdsAfterGDPR();
  /// Makes the banner visible if it is not already.
  void ShowBanner();
  /// Hides the banner.
  void HideBanner();
  /// Reloads the collapsible banner when its interval has passed since the last collapse.
  void AutoShowBannerAdaptive();
  /// Hides every native panel, then shows panel `index` under `point` when `show` is set.
  virtual void ActiveNativeAds(bool show, int index, platform::Transform* point);
  /// Requests a fresh native ad for slot 0.
  void RequestNativeAd0();
  void InitBannerAdapter();
  void CreateBannerView();

  /// The "ad_impression" value of a banner revenue: micro-units times 1e-6 in single precision.
  static double BannerRevenueValue(std::int64_t micros);
  /// Pixels the collapsed banner takes at the top of the screen while the manager shows it, 0
  /// otherwise; the screens keep that much room free above their own top row (AdRoom).
  static float BannerRoomPixels();
  /// The parking place of the native panels: the first child of the manager's object.
  platform::Transform* NativeParking() const;

  static void Reflect(platform::TypeBuilder<AppOpenAdManager>& t);

 private:
  /// Puts the panel of slot `index` on screen under `point`, with unit scale and no offset.
  void DisplayNativePanel(int index, platform::Transform* point);
  void BuildNativeSlot();
  void SetupFormat(platform::AdFormat format);
  void OnInterstitial(const platform::AdEvent& e);
  void OnRewarded(const platform::AdEvent& e);
  void OnAppOpen(const platform::AdEvent& e);
  void RunReward();
  void OnBannerLoaded();
  void OnBannerCollapsed();
  void OnBannerPaid(std::int64_t micros);
  void OnNativeLoaded(int loader, const platform::NativeAdContent& ad);
  void OnNativeFailed(const std::string& error);
  platform::Routine DelayCanShowAOA();
  platform::Routine DelayShowNativeAds();

  bool started_ = false;
  // A rewarded showing that closed before its reward arrived: the late reward still runs this.
  std::function<void()> lateReward_;
  std::string lateRewardName_;
  // Where a screen asked for a native panel before its slot held an ad: shown there on arrival.
  int nativeWantedIndex_ = -1;
  platform::Ref<platform::Transform> nativeWantedAnchor_;
  bool bannerLoaded_ = false;  // the banner view has received an ad
};

}  // namespace game
