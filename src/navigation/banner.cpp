/*
 * Picks between the device's smart and standard banner heights by testing whether the smart one
 * leaves enough logical room. Reading the height or its ratio also updates isSmartBanner, so the
 * flag is current only after such a read.
 */
#include "navigation/banner.h"

#include "navigation/device_profile.h"
#include "navigation/screen.h"
#include "platform/core/engine.h"

namespace game {

namespace {
// Logical units the interface needs beside a smart banner.
constexpr float kRoomBesideBanner = 1036;
// The height reported when the device knows no ad sizes.
constexpr float kFallbackBannerHeight = 100;
}  // namespace

int Banner::GetSdkInt() { return Screen::GetSdkInt(); }

float Banner::GetSafeInsetBottom() { return Device::Get().GetSafeInsetBottom(); }

float Banner::GetBannerHeight() {
  DeviceProfile& device = Device::Get();
  const std::optional<int> smart = device.GetSmartBannerHeight();
  const std::optional<int> standard = device.GetBannerHeight();
  if (!smart || !standard) {
    isSmartBanner = false;
    return kFallbackBannerHeight;
  }
  const float h = static_cast<float>(*smart);
  const float screenHeight = static_cast<float>(platform::Screen::GetHeight());
  const float logic = Screen::GetLogicScreenHeight();
  // Pixels become logical units first: 150 px on a 1920 px screen of 1280 logical units is 100,
  // and 100 + 1036 fits in 1280.
  if (h * logic / screenHeight + kRoomBesideBanner <= logic) {
    // Below API 28 the smart height is still returned, with the flag false.
    isSmartBanner = GetSdkInt() >= 28;
    return h;
  }
  isSmartBanner = false;
  return static_cast<float>(*standard);
}

float Banner::GetBannerHeightRatio() { return GetBannerHeight() / static_cast<float>(platform::Screen::GetHeight()); }

}  // namespace game
