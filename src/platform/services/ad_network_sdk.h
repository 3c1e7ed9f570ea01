#pragma once
// The ad network SDK that serves the collapsible banner at the top of the screen and native
// ads the game draws itself. The app installs the local house-ad network; tests a scripted
// fake; with nothing installed it never finishes starting. Notifications arrive on the main
// thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/statics.h"

namespace platform {

class GameObject;

/// An ad request; the banner's carries "collapsible" = "top".
struct AdRequest {
  std::map<std::string, std::string> extras;
};

/// A banner size in pixels.
struct AdSize {
  int width = 0;
  int height = 0;
};

/// What the banner view reports.
struct BannerListener {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> loadFailed;
  /// The banner was expanded over the screen.
  std::function<void()> opened;
  /// The expanded banner was collapsed by the user.
  std::function<void()> closed;
  /// Revenue of an impression, in micro-units of USD.
  std::function<void(std::int64_t micros)> paid;
};

/// One delivered native ad; the image paths are resource paths and may be empty (absent).
struct NativeAdContent {
  int id = 0;
  std::string headline;
  std::string body;
  std::string callToAction;
  std::string iconPath;
  std::string adChoicesPath;
  std::string target;
};

/// What a native loader reports.
struct NativeListener {
  std::function<void(const NativeAdContent& ad)> loaded;
  std::function<void()> impression;
  /// The player tapped one of the ad's registered views; the network opens its target itself.
  std::function<void()> clicked;
  std::function<void(const std::string& error)> loadFailed;
};

class AdNetworkSdkService {
 public:
  virtual ~AdNetworkSdkService() = default;
  /// Starts the network; `done` runs once on the main thread with a status text (logged only).
  virtual void Initialize(std::function<void(const std::string& status)> done) = 0;
  /// The anchored adaptive banner size for `screenWidth` pixels.
  virtual AdSize AnchoredAdaptiveSize(int screenWidth) = 0;
  /// Creates the one banner view at the top of the screen, replacing any earlier one.
  virtual void CreateBanner(const std::string& unitId, AdSize size, BannerListener listener) = 0;
  /// True while a banner view exists.
  virtual bool HasBanner() const = 0;
  virtual void LoadBanner(const AdRequest& request) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  /// Starts a native load for `unitId`; the outcome comes to `listener`. Returns the loader id.
  virtual int LoadNative(const std::string& unitId, const AdRequest& request, NativeListener listener) = 0;
  /// Tells the network which object shows one part of native ad `adId` (for clicks and
  /// impressions): a tap on the headline, icon or call to action opens the ad.
  virtual void RegisterNativeView(int adId, const std::string& part, GameObject* view) = 0;
  /// Forgets native ad `adId`.
  virtual void DestroyNative(int adId) = 0;
};

/// What answers while nothing is installed: never starts, serves nothing.
class NullAdNetworkSdk : public AdNetworkSdkService {
 public:
  void Initialize(std::function<void(const std::string&)>) override {}
  AdSize AnchoredAdaptiveSize(int screenWidth) override { return {screenWidth, 0}; }
  void CreateBanner(const std::string&, AdSize, BannerListener) override {}
  bool HasBanner() const override { return false; }
  void LoadBanner(const AdRequest&) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  int LoadNative(const std::string&, const AdRequest&, NativeListener) override { return 0; }
  void RegisterNativeView(int, const std::string&, GameObject*) override {}
  void DestroyNative(int) override {}
};

/// The ad network of this run.
class AdNetworkSdk {
 public:
  static inline ServiceSlot<AdNetworkSdkService> service{std::make_shared<NullAdNetworkSdk>()};
};

}  // namespace platform
