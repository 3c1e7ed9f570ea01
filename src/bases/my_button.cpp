/*
 * Sends the click sound through a hook, so the button does not depend on the sound player.
 */
#include "bases/my_button.h"

#include "bases/base_hooks.h"
#include "platform/core/component_registry.h"

namespace game {

void MyButton::Press() {
  BaseHooks::Call(BaseHooks::playButtonSound);
  Button::Press();
}

void MyButton::Reflect(platform::TypeBuilder<MyButton>& t) { t.Base<platform::Button>(); }

}  // namespace game
