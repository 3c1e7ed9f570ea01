#pragma once
// The no-internet warning shown before actions that need the network.

#include "bases/popup_properties.h"
#include "platform/core/reflect.h"

namespace game {

class WarningInternetPanel : public PopupProperties {
 public:
  /// Hides at once and collapses, so the next opening grows again.
  void CloseMe() override;
  static void Reflect(platform::TypeBuilder<WarningInternetPanel>& t);
};

}  // namespace game
