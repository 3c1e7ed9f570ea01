#include "data/check_resolution.h"

#include "data/data_param.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"

namespace game {

CheckResolution::Fit CheckResolution::Classify(float ratio) {
  if (ratio > 0.6f) return {ScreenClass::Tablet, 1.0f, 6.4f};
  if (ratio == 0.6f) return {ScreenClass::SmallPhone, 0.5f, 6.4f};
  if (ratio > 0.5f && ratio < 0.6f) return {ScreenClass::HdPhone, 0.5f, 6.4f};
  if (ratio > kTallestRatio && ratio < 0.5f) return {ScreenClass::TallPhone, 0.5f, 7.4f};
  // What is left: exactly 0.5 keeps the HD size; only the tallest screens zoom out further.
  if (ratio <= kTallestRatio) return {ScreenClass::TallestPhone, 0.5f, 8.4f};
  return {ScreenClass::Other, 0.5f, 6.4f};
}

const char* CheckResolution::ClassName(ScreenClass screenClass) {
  switch (screenClass) {
    case ScreenClass::Tablet: return "tablet";
    case ScreenClass::SmallPhone: return "small phone";
    case ScreenClass::HdPhone: return "HD phone";
    case ScreenClass::TallPhone: return "tall phone";
    case ScreenClass::Other: return "other";
    case ScreenClass::TallestPhone: return "tallest phone";
  }
  return "other";
}

void CheckResolution::Awake() {
  if (instance.get() == nullptr) instance = platform::Ref<CheckResolution>(this);
  Resolution();
  SetOrthoSizeForMultiDevice();
  platform::DontDestroyOnLoad(GetGameObject());
}

void CheckResolution::Resolution() {
  const int width = platform::Screen::GetWidth();
  const int height = platform::Screen::GetHeight();
  checkResolution = static_cast<float>(width) / static_cast<float>(height);
  const Fit fit = Classify(checkResolution);
  orthoSiz = fit.orthoSize;
  canvasBalance = fit.matchWidthOrHeight;
  if (canvasScaler) {
    canvasScaler->matchWidthOrHeight = canvasBalance;
  } else {
    // Each screen's canvas then takes the balance when the screen sizes its camera.
    platform::Log::Info(
        "CheckResolution: no canvas scaler on '{}'; screens take the balance when they size their camera",
        GetGameObject()->GetName());
  }
  platform::Log::Debug("======== Screen {} x {}, ratio {} ========", width, height, checkResolution);
  platform::Log::Debug("======== Screen class: {} (camera size {}, canvas balance {}) ========",
                       ClassName(fit.screenClass), orthoSiz, fit.matchWidthOrHeight);

  if (!checkBegin) return;
  const platform::Camera* camera = platform::Camera::GetMain();
  // Without a camera yet, the screen's own shape is what the camera will have.
  const float aspect = camera ? camera->GetAspect() : checkResolution;
  DataParam::camHeight = orthoSiz;
  DataParam::camWidth = orthoSiz * aspect;
  checkBegin = false;
}

void CheckResolution::SetOrthoSizeForMultiDevice() {
  platform::Camera* camera = platform::Camera::GetMain();
  if (!camera) {
    // Made before any screen (at start-up): each screen applies the size when it is created.
    platform::Log::Info("CheckResolution: no main camera to size yet");
    return;
  }
  camera->orthographicSize = orthoSiz;
  platform::Log::Debug("======== Camera size {} ========", orthoSiz);
  // Each screen brings its own canvas; it takes the balance of the run's classification. A
  // later check only looks after its own canvas.
  if (instance.get().Get() == this) {
    ApplyCanvasBalance();
  } else if (canvasScaler) {
    canvasScaler->matchWidthOrHeight = canvasBalance;
  }
}

void CheckResolution::ApplyCanvasBalance() {
  if (canvasScaler) canvasScaler->matchWidthOrHeight = canvasBalance;
  for (platform::CanvasScaler* scaler : platform::GameObject::FindObjectsOfType<platform::CanvasScaler>(true)) {
    if (scaler->uiScaleMode == platform::CanvasScaler::ScaleMode::ScaleWithScreenSize) {
      scaler->matchWidthOrHeight = canvasBalance;
    }
  }
  platform::Canvas::UpdateAllLayouts();
}

void CheckResolution::Reflect(platform::TypeBuilder<CheckResolution>& t) {
  t.Field("canvasScaler", &CheckResolution::canvasScaler);
}

}  // namespace game
