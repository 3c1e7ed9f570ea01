#pragma once
// The rating popup offered after a win. Its stars and the store link arrive with the menus.

#include "bases/popup_properties.h"
#include "platform/core/reflect.h"

namespace game {

class RatingPopUp : public PopupProperties {
 public:
  static void Reflect(platform::TypeBuilder<RatingPopUp>& t);
};

}  // namespace game
