#pragma once
// The short "peek" vibration the game may trigger. Game code calls Vibration::VibratePeek; the
// app installs the local service (on a desktop a brief shake of the picture), tests a
// scripted fake.

#include <memory>

#include "platform/core/statics.h"

namespace platform {

class VibrationService {
 public:
  virtual ~VibrationService() = default;
  /// One short vibration; nothing is reported back.
  virtual void VibratePeek() = 0;
};

/// What answers while no service is installed: nothing vibrates.
class NullVibration : public VibrationService {
 public:
  void VibratePeek() override {}
};

/// The vibration service of this run; every new engine starts with none installed.
class Vibration {
 public:
  /// The installed service: the app installs its screen shake, tests a scripted fake.
  static inline ServiceSlot<VibrationService> service{std::make_shared<NullVibration>()};
  /// One short vibration through the installed service.
  static void VibratePeek() { service.Get().VibratePeek(); }
};

}  // namespace platform
