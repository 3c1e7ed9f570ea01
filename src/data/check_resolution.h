#pragma once
// CheckResolution fits the game to the screen's aspect ratio: it picks the main camera's
// vertical view size (larger on taller screens) and the interface canvas's width-or-height
// balance, once when created, and re-applies the camera size to each new screen's camera.

#include "bases/singleton1.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"

namespace platform {
class CanvasScaler;
}

namespace game {

class CheckResolution : public Singleton1<CheckResolution> {
 public:
  /// The screen classes, tested in this order.
  enum class ScreenClass { Tablet, SmallPhone, HdPhone, TallPhone, Other, TallestPhone };

  /// What a screen of one aspect ratio gets.
  struct Fit {
    ScreenClass screenClass;
    /// The canvas scaler's balance: 0 matches the width, 1 the height.
    float matchWidthOrHeight;
    /// The camera's orthographic size: half the vertical view, in world units.
    float orthoSize;
  };

  /// Screens whose width ÷ height is at or below this are the tallest class: 36 ÷ 85 in
  /// single precision.
  static constexpr float kTallestRatio = 0.42352941f;

  /// The first CheckResolution created; it survives every scene change. Not owned.
  static inline platform::Instance<CheckResolution> instance{};
  /// True until the first classification of the run has published the camera extents.
  static inline platform::Static<bool> checkBegin{true};

  /// Registers as `instance` when none is set, classifies the screen, sizes the main camera
  /// and keeps its object across scene loads.
  void Awake() override;

  /// Classifies the screen from platform::Screen, sets the camera size to use and the canvas
  /// scaler's balance, and on the run's first call publishes DataParam::camHeight and camWidth.
  void Resolution();
  /// Sets the main camera's orthographic size to this screen's and, on `instance`, gives every
  /// screen-sized canvas of the loaded scenes this screen's width-or-height balance (a later
  /// check sets only its own canvas scaler); logs when there is no camera.
  void SetOrthoSizeForMultiDevice();
  /// Gives `canvasScaler` and every canvas scaler of the loaded scenes that scales with the
  /// screen this screen's balance, and lays the canvases out again.
  void ApplyCanvasBalance();

  /// The fit for a width ÷ height `ratio`, compared in single precision.
  static Fit Classify(float ratio);
  /// A short name of the class for diagnostic lines.
  static const char* ClassName(ScreenClass screenClass);

  /// The camera size chosen by the last Resolution(); 6.4 before it.
  float GetOrthoSize() const { return orthoSiz; }
  /// The canvas balance chosen by the last Resolution(); 0.5 before it.
  float GetCanvasBalance() const { return canvasBalance; }

  static void Reflect(platform::TypeBuilder<CheckResolution>& t);

 private:
  float checkResolution = 0.0f;
  platform::Ref<platform::CanvasScaler> canvasScaler;
  float orthoSiz = 6.4f;
  float canvasBalance = 0.5f;
};

}  // namespace game
