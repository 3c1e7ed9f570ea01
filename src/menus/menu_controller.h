#pragma once
// The main menu screen ("Taptoplay"): shows the player's progress, starts play, opens the
// settings, reopens the level list when the player comes back from a level, and places the
// menu's native ad and banner.

#include "bases/ui_properties.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"

namespace game {

class LoadingPanel;
class TextNeedTranslate;

class MenuController : public UIProperties {
 public:
  static inline platform::Instance<MenuController> instance{};
  /// 1: the menu opens its level list when it starts (set by the gameplay screen's way back).
  static inline platform::Static<int> stateUI{0};
  /// True once a menu of this run has examined the level catalogue.
  static inline platform::Static<bool> loadLevelAgain{false};

  platform::Ref<LoadingPanel> loadingPanel;
  platform::Ref<TextNeedTranslate> textlv;
  /// Where the menu's native ad is placed.
  platform::Ref<platform::Transform> pointNative;
  /// The level number the label shows (one-based).
  int lv = 1;

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Shows "Level lv/max" on the label.
  void SetTextLv();
  /// The play button: through the loading panel to the gameplay scene one second later.
  void BtnStart();
  /// The settings button.
  void BtnSetting();
  /// Opens the level list (with its interstitial) when the player came back from a level.
  void SetStateUI();
  /// Shows the native ad when one of the menu's panels exists and is hidden.
  void CheckActiveDisplayNativeAds();

  static void Reflect(platform::TypeBuilder<MenuController>& t);
};

}  // namespace game
