#pragma once
// ScreenShakeVibration is the desktop's stand-in for the phone's short vibration: the app
// installs it, and each peek shakes everything drawn by a few pixels for a moment.

#include "platform/services/vibration.h"

namespace game {

class ScreenShakeVibration : public platform::VibrationService {
 public:
  /// Real seconds the shake lasts and its largest offset in pixels at 160 dpi.
  static constexpr float kSeconds = 0.15f;
  static constexpr float kPixels = 6;
  /// Shakes the current engine's render system.
  void VibratePeek() override;
};

}  // namespace game
