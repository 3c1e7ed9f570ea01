/*
 * Runs the shared popup close first and resets the panel's rectangle afterwards; CloseMe is also
 * callable through reflection.
 */
#include "menus/warning_internet_panel.h"

#include "platform/core/component_registry.h"

namespace game {

void WarningInternetPanel::CloseMe() {
  PopupProperties::CloseMe();
  SetRect(true);
}

void WarningInternetPanel::Reflect(platform::TypeBuilder<WarningInternetPanel>& t) {
  t.Base<PopupProperties>().Method("CloseMe", &WarningInternetPanel::CloseMe);
}

}  // namespace game
