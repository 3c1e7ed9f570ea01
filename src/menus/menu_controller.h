#pragma once
// The main menu screen ("Taptoplay"): shows the player's progress and starts play. This build
// has the menu's label and play button; settings, the level list and the menu's ads arrive
// with the menus.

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
  /// The level number the label shows (one-based).
  int lv = 1;

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Shows "Level lv/max" on the label.
  void SetTextLv();
  /// The play button: through the loading panel to the gameplay scene one second later.
  void BtnStart();
  void CheckActiveDisplayNativeAds();

  static void Reflect(platform::TypeBuilder<MenuController>& t);
};

}  // namespace game
