#pragma once
// The base of the two screens that host popups (the menu and the gameplay screen): popup
// references created on demand under the screen's popup layer, and the network check that
// guards actions needing the internet. The popups are seen here as PopupProperties; a screen
// that needs more of one (the shop's canvas) asks for its own type with Ref::As.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace game {

class PopupProperties;

class UIProperties : public platform::Component {
 public:
  platform::Ref<PopupProperties> selectLevel;
  platform::Ref<PopupProperties> warningInternetPanel;
  platform::Ref<PopupProperties> ratePanel;
  /// The screen's popup layer; created popups become its children.
  platform::Ref<platform::Transform> parentPopup;
  platform::Ref<PopupProperties> settingPanel;
  platform::Ref<PopupProperties> Shop;
  platform::Ref<PopupProperties> RatingPanel;

  /// True when the device reports that the network is not reachable (true means offline).
  bool CheckInternet() const;
  /// Opens the no-internet warning.
  void ShowWarningInternetPanel();
  /// Prepares the level list, hidden.
  void ShowSelectLevel();
  /// Prepares the hand shop, hidden.
  void ShowShop();
  /// Opens the settings popup.
  void ShowSetting();
  /// Offers the rating popup; it is offered once per run.
  void ShowRating();

  static void Reflect(platform::TypeBuilder<UIProperties>& t);

 private:
  /// Makes the popup at resource `path` under `parentPopup` when `slot` is empty and lays it
  /// out (collapsed when `effect`); false when the template cannot be built.
  bool Ensure(platform::Ref<PopupProperties>& slot, const std::string& path, bool effect);
};

}  // namespace game
