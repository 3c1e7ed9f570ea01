#pragma once
// Scales a canvas with the screen: the canvas is laid out at a reference resolution and scaled
// by a blend, in log space, of the width ratio and the height ratio.

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"

namespace platform {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};
  /// 0 matches the width, 1 the height, values between blend the two.
  float matchWidthOrHeight = 0;
  /// Scale used in ConstantPixelSize mode.
  float scaleFactor = 1;

  /// The scale the canvas gets on a screen of `screenSize` pixels.
  float ComputeScaleFactor(Vector2 screenSize) const;

  static void Reflect(TypeBuilder<CanvasScaler>& t);
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::CanvasScaler::ScaleMode> {
  static constexpr std::array names{"ConstantPixelSize", "ScaleWithScreenSize"};
};
