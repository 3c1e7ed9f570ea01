#pragma once
// The analytics and remote-configuration component: reports level progress and advertising to
// the main and secondary analytics services, and at start-up fetches the remote values (ad
// intervals, the remote level catalogue) before starting the consent flow.

#include <atomic>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"
#include "platform/services/remote_config.h"

namespace game {

/// One remote-configuration key with its default text.
struct RemoteDefaultInfo {
  std::string key;
  std::string value;
};

class MyFirebase : public platform::Component {
 public:
  /// Shows the level-test controls on the gameplay screen (unless `anUI` is set).
  bool testLv = false;
  /// Diagnostic logging on; a release build turns it off (the app applies it to the process).
  bool debug = true;
  /// No interstitial, app-open, banner or native ad for the run.
  bool anAds = false;
  /// The gameplay screen hides its interface (for recording footage).
  bool anUI = false;
  /// The services' application object, kept once the bootstrap succeeded.
  platform::ServicesApp app{};
  /// Remote keys and defaults; positions 0..3 are the interstitial interval, the level
  /// catalogue text, the collapsible-banner interval and the native-ad delay.
  std::vector<RemoteDefaultInfo> remoteDefault{{"time_delay_show_ads", "60"},
                                               {"www_level", ""},
                                               {"time_delay_show_collapsible_banner", "60"},
                                               {"time_delay_load_native", "30"}};

  /// Minimum seconds between interstitials.
  static inline platform::Static<float> timeDelayShowAds{60.0f};
  /// Minimum seconds after the collapsible banner was collapsed before it may reload.
  static inline platform::Static<float> timeDelayShowCollapsibleBanner{60.0f};
  /// The first component created; later ones leave it alone.
  static inline platform::Instance<MyFirebase> instance{};
  /// True once the services bootstrap succeeded; written by its completion, which may run on a
  /// worker thread. Gates every main-service event. Every new Engine puts it back to false.
  static inline std::atomic<bool> fireBaseInitDone{false};
  /// The secondary service's user identifier, read at start-up.
  static inline platform::Static<std::string> secondaryUserId{};
  /// The zero-fill prefix computed by the last level event (scratch).
  static inline platform::Static<std::string> nameTempParam{};
  /// The number culture asked for at creation; remote numbers are read with a point whatever
  /// the device locale says.
  static inline platform::Static<std::string> numberCulture{};

  static MyFirebase* Get() { return instance.Get(); }

  /// On creation: 60 frames a second, the log switch `debug`, the "en-us" number culture;
  /// registers itself unless one is registered, and survives scene loads.
  void Awake() override;
  /// On the first enable: starts the secondary service and the services bootstrap.
  void OnEnable() override;
  /// Going to the background sends what the analytics services hold.
  void OnApplicationPause(bool paused) override;
  /// Quitting sends what the analytics services hold.
  void OnApplicationQuit() override;

  /// Installs the defaults from `remoteDefault`, then starts the fetch.
  void InitRemoteConfig();
  /// Starts a fetch with cache expiration zero; its end runs FetchComplete on the main thread.
  void FetchDataAsync();
  /// Evaluates a finished fetch, publishes the values and starts the consent flow.
  void FetchComplete(platform::FetchTask fetchTask);

  /// A level has been put on the gameplay screen; `value` is the one-based level number.
  static void PLAY_LEVEL_EVENT(int value);
  /// The gameplay screen settled the level as won.
  static void WIN_LEVEL_EVENT(int value);
  /// The gameplay screen settled the level as lost.
  static void LOSE_LEVEL_EVENT(int value);
  /// An interstitial is displayed at placement `value`.
  static void SUM_INTER_ALL_GAME(const std::string& value);
  /// An interstitial shown at `value` was closed.
  static void SUM_INTER_ALL_GAME_SUCCESS(const std::string& value);
  /// A rewarded ad show was issued.
  static void SUM_VIDEO_CLICK();
  /// A rewarded ad is displayed at placement `value`.
  static void SUM_VIDEO_SHOW_NAME(const std::string& value);
  /// A rewarded ad at `value` closed after the reward was earned.
  static void SUM_VIDEO_SHOW_SUCCESS_NAME(const std::string& value);
  /// An app-open ad is displayed at placement `value` (the main service gets no placement).
  static void SUM_OPENADS_ALL_GAME(const std::string& value);
  /// The collapsible banner was made visible.
  static void SUM_BANNER_ALL_GAME_SUCCESS();
  /// The collapsible banner's paid revenue in micro-units of USD, sent straight to the main
  /// service (whatever the bootstrap said), as the banner code does.
  static void BannerRevenueEvent(long long valueMicros);
  /// The revenue value of `valueMicros`: single-precision count times 0.000001, widened.
  static double RevenueValue(long long valueMicros);

  /// The zero-fill prefix of a level number: "00" below 10, "0" below 100, else none.
  static std::string ZeroFill(int value);
  /// Reads a decimal number with a point as separator, whatever the locale; false when `text`
  /// is not one finite number.
  static bool ParseDecimal(const std::string& text, float& out);

  static void Reflect(platform::TypeBuilder<MyFirebase>& t);

 private:
  static void LevelEvent(const char* word, int value);
  void OnBootstrapDone(int status);
  void PublishRemoteValues();

  bool enabledOnce_ = false;
};

}  // namespace game
