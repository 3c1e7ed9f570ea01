#include "navigation/screen.h"

#include <memory>

#include "navigation/device_profile.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game {

namespace {

float Width() { return static_cast<float>(platform::Screen::GetWidth()); }
float Height() { return static_cast<float>(platform::Screen::GetHeight()); }

// Android's short-edges mode: the window may extend into cut-outs on the short edges.
constexpr int kLayoutInDisplayCutoutModeShortEdges = 1;

}  // namespace

float Screen::LogicHeightFor(float width, float height) {
  const float ratio = width / height;
  return ratio >= STANDARD_SCREEN_RATIO ? 1136.0f : 640.0f / ratio;
}

float Screen::GetLogicScreenHeight() { return LogicHeightFor(Width(), Height()); }

float Screen::GetCanvasScalerMatch() { return Width() / Height() >= STANDARD_SCREEN_RATIO ? 1.0f : 0.0f; }

int Screen::GetSdkInt() { return Device::Get().GetSdkInt(); }

void Screen::SetFullScreen() {
  if (GetSdkInt() < 28) return;
  // One task object, made once and posted again on later calls.
  static const auto task = std::make_shared<std::function<void()>>([] {
    DeviceProfile& window = Device::Get();
    platform::Log::Debug("layoutInDisplayCutoutMode: {}", window.GetLayoutInDisplayCutoutMode());
    window.SetLayoutInDisplayCutoutMode(kLayoutInDisplayCutoutModeShortEdges);
  });
  Device::Get().RunOnUiThread([t = task] { (*t)(); });
}

}  // namespace game
