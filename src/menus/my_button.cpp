/*
 * Asks for the click sound and then runs the normal button press, which goes ahead even without a
 * music controller.
 */
#include "menus/my_button.h"

#include "audio/music_controller.h"
#include "platform/core/component_registry.h"

namespace game {

void MyButton::Press() {
  if (MusicController* music = MusicController::Get()) music->PlaySoundBtn();
  Button::Press();
}

void MyButton::Reflect(platform::TypeBuilder<MyButton>& t) { t.Base<platform::Button>(); }

}  // namespace game
