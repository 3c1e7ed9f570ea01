#pragma once
// What the screen and banner utilities ask of the device: its API level, the bottom safe-area
// inset, the ad network's two banner heights and the window's cut-out mode, set on the
// device's UI thread. On a phone this is the Android bridge; here it is a service.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/statics.h"

namespace game {

class DeviceProfile {
 public:
  virtual ~DeviceProfile() = default;
  /// The Android API level ("SDK_INT").
  virtual int GetSdkInt() = 0;
  /// Height in pixels of the unsafe strip at the bottom of the screen.
  virtual float GetSafeInsetBottom() = 0;
  /// Heights in pixels of the smart and the standard banner; none when the ad sizes are unknown.
  virtual std::optional<int> GetSmartBannerHeight() = 0;
  virtual std::optional<int> GetBannerHeight() = 0;
  /// Runs `task` later on the device's UI thread, never on the caller's.
  virtual void RunOnUiThread(std::function<void()> task) = 0;
  /// The window attribute "layoutInDisplayCutoutMode"; only touched from the UI thread.
  virtual int GetLayoutInDisplayCutoutMode() = 0;
  virtual void SetLayoutInDisplayCutoutMode(int mode) = 0;
};

/// A device that says nothing: API level 0, no insets, no ad sizes, no UI thread.
class NullDeviceProfile : public DeviceProfile {
 public:
  int GetSdkInt() override { return 0; }
  float GetSafeInsetBottom() override { return 0; }
  std::optional<int> GetSmartBannerHeight() override { return std::nullopt; }
  std::optional<int> GetBannerHeight() override { return std::nullopt; }
  void RunOnUiThread(std::function<void()> /*task*/) override {}
  int GetLayoutInDisplayCutoutMode() override { return 0; }
  void SetLayoutInDisplayCutoutMode(int /*mode*/) override {}
};

/// The device the game runs on.
struct Device {
  static inline platform::ServiceSlot<DeviceProfile> service{std::make_shared<NullDeviceProfile>()};
  static DeviceProfile& Get() { return service.Get(); }
};

/// A desktop stand-in read from a JSON profile:
///   {"name": "...", "apiLevel": 28, "screenWidth": 1080, "safeInsetBottom": 0,
///    "smartBannerHeight": 150, "bannerHeight": 150, "layoutInDisplayCutoutMode": 0}
/// Missing members keep the defaults of a plain API 28 phone; the banner heights may be left
/// out for a device without the ad sizes. The inset and the heights are pixels of the
/// profile's own screen, `screenWidth` pixels wide; the game's screen is taken for that phone
/// shown at its own width, so a 540-pixel window gets them at half size. Its UI thread is the
/// engine's main-thread queue, so a posted task runs at the start of the next frame.
class ProfileDevice : public DeviceProfile {
 public:
  struct Values {
    std::string name = "phone";
    int apiLevel = 28;
    /// The width in pixels of the screen the inset and the heights are given for.
    int screenWidth = 1080;
    float safeInsetBottom = 0;
    std::optional<int> smartBannerHeight = 150;
    std::optional<int> bannerHeight = 150;
    int layoutInDisplayCutoutMode = 0;
  };

  explicit ProfileDevice(Values values) : values_(std::move(values)) {}
  /// Reads a profile file; false with a one-line reason in `error` for a missing or bad file.
  static bool Load(const std::string& file, Values& out, std::string* error);
  /// Reads profile text; false with a reason in `error` (and `out` untouched) for bad text.
  static bool Parse(std::string_view text, Values& out, std::string* error);

  const Values& GetValues() const { return values_; }
  int GetSdkInt() override { return values_.apiLevel; }
  float GetSafeInsetBottom() override { return values_.safeInsetBottom * ToScreen(); }
  std::optional<int> GetSmartBannerHeight() override { return OnScreen(values_.smartBannerHeight); }
  std::optional<int> GetBannerHeight() override { return OnScreen(values_.bannerHeight); }
  void RunOnUiThread(std::function<void()> task) override;
  int GetLayoutInDisplayCutoutMode() override { return values_.layoutInDisplayCutoutMode; }
  void SetLayoutInDisplayCutoutMode(int mode) override { values_.layoutInDisplayCutoutMode = mode; }

 private:
  // Pixels of the game's screen per pixel of the profile's (1 with no engine running).
  float ToScreen() const;
  std::optional<int> OnScreen(std::optional<int> height) const;

  Values values_;
};

}  // namespace game
