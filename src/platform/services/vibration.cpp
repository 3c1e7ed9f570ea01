#include "platform/services/vibration.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace platform {

void ScreenShakeVibration::VibratePeek() {
  // Scaled with the screen's density so the shake reads the same on any window.
  const float pixels = kPixels * Screen::GetDpi() / 160.0f;
  Engine::Current().GetSystem<RenderSystem>().Shake(kSeconds, pixels);
}

void Vibration::VibratePeek() { GetService().VibratePeek(); }

void Vibration::Install(std::shared_ptr<VibrationService> service) { service_ = std::move(service); }

VibrationService& Vibration::GetService() {
  if (!service_.get()) service_ = std::make_shared<ScriptedVibration>();
  return *service_.get();
}

ScriptedVibration& Vibration::InstallFake() {
  auto fake = std::make_shared<ScriptedVibration>();
  service_ = fake;
  return *fake;
}

}  // namespace platform
