#pragma once
// The few calls the shared bases make into subsystems that sit above them (the sound player,
// the advertising manager, the run's flags). The bases may not include those subsystems, so
// the app fills these hooks when it installs the game; an empty hook does nothing. Each hook
// is a static, so a fresh engine starts with them empty again.

#include <functional>

#include "platform/core/statics.h"

namespace game {

struct BaseHooks {
  /// Plays the button click (MusicController::PlaySoundBtn).
  static inline platform::Static<std::function<void()>> playButtonSound{};
  /// Hides the native ad while a popup covers the screen (AppOpenAdManager::ActiveNativeAds).
  static inline platform::Static<std::function<void()>> hideNativeAds{};
  /// Asks the screen of the active scene whether its native ad shows again, after a popup
  /// closed (MenuController or GameController CheckActiveDisplayNativeAds, by scene name).
  static inline platform::Static<std::function<void()>> popupClosed{};
  /// Notes that the rating popup was offered in this run (DataParam::isShowRating).
  static inline platform::Static<std::function<void()>> ratingShown{};

  /// Calls `hook` when it is set.
  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }
};

}  // namespace game
