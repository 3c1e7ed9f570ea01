#pragma once
// Measures the height a banner advert will take, choosing the smart banner when the screen has
// room beside it, and reports the bottom safe-area inset.

#include "platform/core/statics.h"

namespace game {

class Banner {
 public:
  /// Whether the smart banner is the one to use; set only by GetBannerHeight.
  static inline platform::Static<bool> isSmartBanner{false};

  /// The device's API level.
  static int GetSdkInt();
  /// Height in pixels of the unsafe strip at the bottom of the screen.
  static float GetSafeInsetBottom();
  /// The banner's height in pixels; sets isSmartBanner.
  static float GetBannerHeight();
  /// GetBannerHeight() over the screen height.
  static float GetBannerHeightRatio();
};

}  // namespace game
