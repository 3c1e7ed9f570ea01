#pragma once
// The hand shop popup of the gameplay screen. The shop's list and purchases arrive with the
// menus; this build has the popup's sliding rectangle and fade so the screen can open it.

#include "bases/popup_properties.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
class CanvasGroup;
}

namespace game {

class SelectHand : public PopupProperties {
 public:
  /// Fades the shop in and out.
  platform::Ref<platform::CanvasGroup> canvas;

  static void Reflect(platform::TypeBuilder<SelectHand>& t);
};

}  // namespace game
