#include "app/screen_shake_vibration.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace game {

void ScreenShakeVibration::VibratePeek() {
  // Scaled with the screen's density so the shake reads the same on any window.
  const float pixels = kPixels * platform::Screen::GetDpi() / 160.0f;
  platform::Engine::Current().GetSystem<platform::RenderSystem>().Shake(kSeconds, pixels);
}

}  // namespace game
