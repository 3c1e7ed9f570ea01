#pragma once
// The game's button: every click first plays the button sound, then runs the bound handlers.

#include "platform/core/reflect.h"
#include "platform/ui/button.h"

namespace game {

class MyButton : public platform::Button {
 public:
  void Press() override;
  static void Reflect(platform::TypeBuilder<MyButton>& t);
};

}  // namespace game
