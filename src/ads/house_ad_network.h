#pragma once
// The local ad network a player sees in this build: house ads for our own rooms and skins,
// served with the latency, fill rate and failures of assets/TextAsset/AdNetwork.json (or a
// --ads override), expiring like real ads, shown full-screen by HouseAdOverlay above every
// scene; and the in-game consent form with its stored choice under the IAB TCF v2 keys.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/services/ad_network_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/wall_clock.h"

namespace game {

class HouseAdOverlay;

/// One house ad: its art, texts and where a click goes.
struct HouseAd {
  std::string art;  // resource path of the SVG
  std::string icon;
  std::string headline;
  std::string body;
  std::string callToAction;
  std::string target;
  bool personalised = false;  // promotes what the player has been playing; needs consent
};

/// How the network behaves; the file's values, then the --ads override.
struct HouseAdSettings {
  float latencySeconds = 1.5f;
  float fillRate = 1.0f;
  /// Fill rates of the collapsible banner and the native panels, apart from the full-screen ads.
  float bannerFillRate = 1.0f;
  float nativeFillRate = 1.0f;
  float loadFailureRate = 0.0f;
  bool failDisplay = false;
  float interstitialCountdown = 5.0f;
  float rewardedLength = 15.0f;
  double appOpenExpiryHours = 4;
  double interstitialExpiryHours = 1;
  double rewardedExpiryHours = 1;
  std::int64_t bannerRevenueMicros = 1500;
  std::vector<HouseAd> ads;

  /// Reads the settings text (missing members keep their defaults); false when unreadable.
  bool Parse(const std::string& text);
  /// Applies "fill", "nofill", "slow" or "fail-display"; false for anything else.
  bool ApplyMode(const std::string& mode);
};

/// The house mediation SDK and ad network in one: loads take real time, full-screen shows go
/// to the overlay, and every notification is delivered on the main thread.
class HouseAdNetwork : public platform::MediationSdkService, public platform::AdNetworkSdkService {
 public:
  explicit HouseAdNetwork(HouseAdSettings settings, std::uint32_t seed = 7);

  // Mediation.
  void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
  void Initialize(std::function<void()> initialized) override;
  void Subscribe(platform::AdFormat format, Handler handler) override;
  void Load(platform::AdFormat format, const std::string& unitId) override;
  bool IsReady(platform::AdFormat format, const std::string& unitId) override;
  void Show(platform::AdFormat format, const std::string& unitId) override;

  // Banner and native.
  void Initialize(std::function<void(const std::string& status)> done) override;
  platform::AdSize AnchoredAdaptiveSize(int screenWidth) override;
  void CreateBanner(const std::string& unitId, platform::AdSize size, platform::BannerListener listener) override;
  bool HasBanner() const override { return bannerExists_; }
  void LoadBanner(const platform::AdRequest& request) override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  int LoadNative(const std::string& unitId, const platform::AdRequest& request,
                 platform::NativeListener listener) override;
  void RegisterNativeView(int adId, const std::string& part, platform::GameObject* view) override;
  void DestroyNative(int adId) override;

  /// Advances pending loads by `realSeconds`; the overlay calls it every frame.
  void Tick(float realSeconds);
  /// The overlay reports how a full-screen showing ended; `watched` means played to the end.
  void FinishShowing(bool watched);
  /// The player tapped the ad now showing (full-screen or banner).
  void Click(const std::string& target);
  /// The player tapped a registered view of native ad `adId`: reports the click and opens the
  /// ad's target; nothing once the ad is destroyed.
  void ClickNative(int adId);
  /// The player collapsed the expanded banner.
  void CollapseBanner();
  /// The overlay the network draws on; borrowed, set by the overlay itself.
  void SetOverlay(HouseAdOverlay* overlay) { overlay_ = overlay; }

  const HouseAdSettings& Settings() const { return settings_; }
  /// The ad the next load serves, chosen from what the stored consent allows.
  const HouseAd& PickAd();
  /// True when the stored IAB TCF choice allows personalised ads.
  static bool PersonalisedAllowed();

 private:
  struct Slot {
    bool loading = false;
    float remaining = 0;
    bool ready = false;
    platform::WallClockService::TimePoint loadedAt{};
    HouseAd ad;
    std::string unitId;
  };
  struct PendingNative {
    float remaining = 0;
    platform::NativeListener listener;
  };
  double ExpiryHours(platform::AdFormat format) const;
  void Deliver(platform::AdFormat format, platform::AdNotification kind, std::string error = {});
  void DisplayBanner();
  bool Roll(float chance);

  HouseAdSettings settings_;
  std::string sdkKey_;
  std::uint32_t random_;
  std::size_t nextAd_ = 0;
  std::map<platform::AdFormat, std::vector<Handler>> handlers_;
  std::map<platform::AdFormat, Slot> slots_;
  std::function<void()> pendingInit_;
  std::function<void(const std::string&)> pendingNetworkInit_;
  bool showing_ = false;
  platform::AdFormat showingFormat_ = platform::AdFormat::Interstitial;
  HouseAd showingAd_;
  bool bannerExists_ = false;
  bool bannerFilled_ = false;  // an ad has been loaded into the view
  bool bannerLoading_ = false;
  float bannerRemaining_ = 0;
  bool bannerCollapsible_ = false;
  bool bannerVisible_ = false;  // the manager has the view on screen
  platform::AdSize bannerSize_;
  platform::BannerListener banner_;
  HouseAd bannerAd_;
  std::map<int, PendingNative> natives_;
  struct LoadedNative {
    HouseAd ad;
    platform::NativeListener listener;
  };
  std::map<int, LoadedNative> nativeAds_;
  // Tap catchers on native views hold this weakly, so one outliving the network does nothing.
  std::shared_ptr<HouseAdNetwork*> self_ = std::make_shared<HouseAdNetwork*>(this);
  int nextNative_ = 0;
  HouseAdOverlay* overlay_ = nullptr;
};

/// The in-game consent tool: required in the EEA until the player chose, the choice kept
/// across launches and written under the IAB TCF v2 preference keys.
class HouseConsent : public platform::ConsentSdkService {
 public:
  /// `eea` is the player's geography (--consent-geography); `testDevice` makes the debug
  /// geography of a request apply to this device.
  explicit HouseConsent(bool eea, std::string deviceId = "REELHAND-DESKTOP");

  void Update(const platform::ConsentRequestParameters& parameters,
              std::function<void(const std::string&)> done) override;
  bool IsConsentFormAvailable() override { return eea_; }
  void LoadConsentForm(std::function<void(std::shared_ptr<platform::ConsentForm>, const std::string&)> done) override;
  platform::ConsentStatus GetConsentStatus() override;
  bool CanRequestAds() override;

  /// Stores the player's choice and its IAB TCF v2 keys.
  static void StoreChoice(bool consent);
  /// The preferences key of the stored choice ("yes", "no", or absent).
  static inline const std::string kChoiceKey = "house_consent_choice";

 private:
  bool eea_;
  std::string deviceId_;
};

}  // namespace game
