/*
 * Reads the stored switch at every call, so a changed preference counts from the next vibration.
 */
#include "audio/haptic_manager.h"

#include "platform/core/preferences.h"
#include "platform/services/vibration.h"

namespace game {

void HapticManager::Vibrate() {
  if (platform::PlayerPrefs::GetInt(kPreference, 1) == 1) platform::Vibration::VibratePeek();
}

}  // namespace game
