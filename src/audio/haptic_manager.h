#pragma once
// A short vibration, gated by the stored preference "VIBRATION" (1, the default, means on).

namespace game {

class HapticManager {
 public:
  HapticManager() = delete;
  /// The preferences key of the switch.
  static constexpr const char* kPreference = "VIBRATION";
  /// Triggers the short peek vibration when the preference reads 1.
  static void Vibrate();
};

}  // namespace game
