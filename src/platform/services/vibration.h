#pragma once
// The short "peek" vibration the game may trigger. On a desktop the local service gives a
// brief visible shake of the window's contents instead; tests install the scripted one. Game
// code calls Vibration::VibratePeek.

#include <memory>

#include "platform/core/statics.h"

namespace platform {

class VibrationService {
 public:
  virtual ~VibrationService() = default;
  /// One short vibration; nothing is reported back.
  virtual void VibratePeek() = 0;
};

/// Shakes everything drawn by a few pixels for a moment (through the render system).
class ScreenShakeVibration : public VibrationService {
 public:
  /// Real seconds the shake lasts and its largest offset in pixels.
  static constexpr float kSeconds = 0.15f;
  static constexpr float kPixels = 6;
  void VibratePeek() override;
};

/// A fake for tests: counts the vibrations.
class ScriptedVibration : public VibrationService {
 public:
  /// Vibrations asked for.
  int peeks = 0;
  void VibratePeek() override { ++peeks; }
};

/// The installed vibration service of this run (a scripted one until the app installs the
/// local one; every new engine starts over).
class Vibration {
 public:
  /// One short vibration through the installed service.
  static void VibratePeek();
  /// Installs `service` (shared with the caller); null puts the scripted default back.
  static void Install(std::shared_ptr<VibrationService> service);
  /// The installed service (the scripted default when none was installed).
  static VibrationService& GetService();
  /// Installs a fresh scripted service and returns it.
  static ScriptedVibration& InstallFake();

 private:
  static inline Static<std::shared_ptr<VibrationService>> service_{};
};

}  // namespace platform
