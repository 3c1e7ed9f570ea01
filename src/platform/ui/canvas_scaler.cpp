/*
 * Computes the canvas scale from the screen size, either as a fixed factor or as a blend of two
 * ratios.
 */
#include "platform/ui/canvas_scaler.h"

#include <cmath>

#include "platform/core/component_registry.h"

namespace platform {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // A zero size would put a zero or a division by zero into the logarithms below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  // With reference 1080x1920, screen 2160x1920 and a match of 0.5, the logs 1 and 0 blend to 0.5,
  // a scale of about 1.41.
  const float blended = logWidth + (logHeight - logWidth) * Clamp01(matchWidthOrHeight);
  return std::exp2(blended);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

}  // namespace platform
