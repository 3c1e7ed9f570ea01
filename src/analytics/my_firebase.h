#pragma once
// The analytics and remote-configuration component: the play, win and lose events of levels
// and the switches that shape a build (logging, ads off, interface off, level-test controls).
// This build sends events to no service yet; it logs them.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"

namespace game {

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

  /// The first component created; later ones leave it alone.
  static inline platform::Instance<MyFirebase> instance{};
  static MyFirebase* Get() { return instance.Get(); }

  /// On creation: asks for 60 frames a second and the log switch `debug`, registers itself
  /// unless one is registered, and survives scene loads.
  void Awake() override;

  /// A level has been put on the gameplay screen; `value` is the one-based level number.
  static void PLAY_LEVEL_EVENT(int value);
  /// The gameplay screen settled the level as won.
  static void WIN_LEVEL_EVENT(int value);
  /// The gameplay screen settled the level as lost.
  static void LOSE_LEVEL_EVENT(int value);
  /// Minimum seconds between interstitials.
  static inline platform::Static<float> timeDelayShowAds{60.0f};
  /// Minimum seconds after the collapsible banner was collapsed before it is asked for again.
  static inline platform::Static<float> timeDelayShowCollapsibleBanner{60.0f};
  /// Ad events: interstitial shown and closed, rewarded show issued, shown and rewarded,
  /// app-open shown, banner shown; each value is the placement name.
  static void SUM_INTER_ALL_GAME(const std::string& value);
  static void SUM_INTER_ALL_GAME_SUCCESS(const std::string& value);
  static void SUM_VIDEO_CLICK();
  static void SUM_VIDEO_SHOW_NAME(const std::string& value);
  static void SUM_VIDEO_SHOW_SUCCESS_NAME(const std::string& value);
  static void SUM_OPENADS_ALL_GAME(const std::string& value);
  static void SUM_BANNER_ALL_GAME_SUCCESS();
  /// The banner's paid revenue, "ad_impression" straight to the main service (value in USD).
  static void AdImpression(double value);
  /// The zero-fill prefix of a level number: "00" below 10, "0" below 100, else none.
  static std::string ZeroFill(int value);

  static void Reflect(platform::TypeBuilder<MyFirebase>& t);
};

}  // namespace game
