/*
 * Every callback the code under test passes to these SDK fakes is kept in a field and runs only
 * when the test calls a Finish, Deliver or Dismiss method, or the stored listener itself.
 * Callbacks run synchronously on the test's own stack, so their effects can be checked on the next
 * line. Answers such as readiness, consent status and form availability are plain fields that the
 * test sets beforehand. Completions stay stored after delivery, so a test can deliver the same one
 * twice.
 */
#pragma once
// Scripted fakes of the ad and consent SDKs and the wall clock: each records what the game
// asked and delivers each notification only when the test says so, in any order.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ad_network_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/wall_clock.h"

namespace testing_support {

/// A wall clock that stands still until the test moves it.
class FakeWallClock : public platform::WallClockService {
 public:
  // Starts 18,250 days after the default TimePoint, so a reading of this clock differs from a time
  // that was never set.
  TimePoint now = TimePoint{} + std::chrono::hours(24 * 365 * 50);
  TimePoint Now() override { return now; }
  void Advance(double seconds) {
    // The cast is required because a duration in double does not convert implicitly to the clock's
    // integer ticks; fractions below one tick are dropped. Advance(0.5) adds half a second and a
    // negative value moves the clock back.
    now += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  }
};

/// Records loads and shows; the test sets readiness and delivers notifications.
class FakeMediationSdk : public platform::MediationSdkService {
 public:
  std::string sdkKey;
  // The completion passed to Initialize, not a flag; empty until that call.
  std::function<void()> initialized;
  std::map<platform::AdFormat, bool> ready;
  std::map<platform::AdFormat, int> loads;
  std::map<platform::AdFormat, int> shows;
  std::vector<std::string> loadedUnits;

  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void Initialize(std::function<void()> done) override { initialized = std::move(done); }
  void Subscribe(platform::AdFormat format, Handler handler) override {
    // Handlers add up: subscribing twice to one format makes each delivery reach both.
    handlers[format].push_back(std::move(handler));
  }
  void Load(platform::AdFormat format, const std::string& unitId) override {
    ++loads[format];
    loadedUnits.push_back(unitId);
  }
  // Readiness belongs to the format, whatever the unit id; a format the test has not set reads as
  // false.
  bool IsReady(platform::AdFormat format, const std::string&) override { return ready[format]; }
  void Show(platform::AdFormat format, const std::string&) override {
    ++shows[format];
    // One show uses up the ad, so the test must set `ready` again before the next. No notification
    // follows by itself.
    ready[format] = false;
  }

  /// Reports the SDK initialised.
  void FinishInit() {
    // Runs a copy, so a callback that calls Initialize again can replace the field without
    // destroying the function being run. Does nothing before Initialize.
    if (auto done = initialized) done();
  }
  /// Delivers one notification of `format` to every subscriber.
  void Deliver(platform::AdFormat format, platform::AdNotification kind, std::string error = {}) {
    platform::AdEvent e;
    e.format = format;
    e.kind = kind;
    e.error = std::move(error);
    // Handlers run in the order they subscribed.
    for (auto& handler : handlers[format]) handler(e);
  }
  int Subscribers(platform::AdFormat format) { return static_cast<int>(handlers[format].size()); }

 private:
  std::map<platform::AdFormat, std::vector<Handler>> handlers;
};

/// Records the banner and native calls; the test delivers their notifications.
class FakeAdNetworkSdk : public platform::AdNetworkSdkService {
 public:
  std::function<void(const std::string&)> initDone;
  int bannersCreated = 0;
  std::string bannerUnit;
  std::vector<platform::AdRequest> bannerLoads;
  int bannerShows = 0;
  int bannerHides = 0;
  // Follows the last ShowBanner or HideBanner; DestroyBanner does not change it.
  bool visible = false;
  // The test calls this listener directly. It outlives DestroyBanner, so late notifications can be
  // tried, and the next CreateBanner replaces it.
  platform::BannerListener banner;
  std::vector<std::string> nativeUnits;
  // Keyed by the id LoadNative returned; entries remain after DestroyNative.
  std::map<int, platform::NativeListener> nativeLoaders;
  std::vector<int> destroyedNatives;
  std::vector<std::string> registeredViews;

  void Initialize(std::function<void(const std::string&)> done) override { initDone = std::move(done); }
  // Integer division: a width of 320 gives a height of 53.
  platform::AdSize AnchoredAdaptiveSize(int screenWidth) override { return {screenWidth, screenWidth / 6}; }
  void CreateBanner(const std::string& unitId, platform::AdSize, platform::BannerListener listener) override {
    ++bannersCreated;
    bannerUnit = unitId;
    banner = std::move(listener);
    hasBanner = true;
  }
  bool HasBanner() const override { return hasBanner; }
  void LoadBanner(const platform::AdRequest& request) override { bannerLoads.push_back(request); }
  void ShowBanner() override {
    ++bannerShows;
    visible = true;
  }
  void HideBanner() override {
    ++bannerHides;
    visible = false;
  }
  void DestroyBanner() override { hasBanner = false; }
  int LoadNative(const std::string& unitId, const platform::AdRequest&, platform::NativeListener listener) override {
    nativeUnits.push_back(unitId);
    // Incremented before use, so the first load gets id 1 and 0 means no load yet.
    nativeLoaders[++lastLoader] = std::move(listener);
    return lastLoader;
  }
  void RegisterNativeView(int adId, const std::string& part, platform::GameObject*) override {
    // Id 1 with part "icon" is recorded as "1:icon".
    registeredViews.push_back(std::to_string(adId) + ":" + part);
  }
  void DestroyNative(int adId) override { destroyedNatives.push_back(adId); }

  /// Reports the network started.
  void FinishInit() {
    if (auto done = initDone) done("ready");
  }
  /// The listener of the newest native load.
  platform::NativeListener& LastNative() { return nativeLoaders[lastLoader]; }
  int lastLoader = 0;

 private:
  bool hasBanner = false;
};

/// A consent form whose dismissal the test chooses.
class FakeConsentForm : public platform::ConsentForm {
 public:
  int shows = 0;
  std::function<void(const std::string&)> dismissed;
  void Show(std::function<void(const std::string&)> done) override {
    ++shows;
    dismissed = std::move(done);
  }
  void Dismiss(const std::string& error = {}) {
    if (auto done = dismissed) done(error);
  }
};

/// Answers with the scripted status and availability; completes each step when told.
class FakeConsentSdk : public platform::ConsentSdkService {
 public:
  // FinishUpdate does not touch the status, so set the new value before calling it if the callback
  // is to see it.
  platform::ConsentStatus status = platform::ConsentStatus::Unknown;
  bool formAvailable = false;
  bool canRequestAds = true;
  std::vector<platform::ConsentRequestParameters> updates;
  std::function<void(const std::string&)> updateDone;
  std::function<void(std::shared_ptr<platform::ConsentForm>, const std::string&)> loadDone;
  // Every successful load hands out this same form, so its `shows` counts across loads.
  std::shared_ptr<FakeConsentForm> form = std::make_shared<FakeConsentForm>();
  int formLoads = 0;

  void Update(const platform::ConsentRequestParameters& p, std::function<void(const std::string&)> done) override {
    updates.push_back(p);
    updateDone = std::move(done);
  }
  bool IsConsentFormAvailable() override { return formAvailable; }
  void LoadConsentForm(std::function<void(std::shared_ptr<platform::ConsentForm>, const std::string&)> done) override {
    ++formLoads;
    loadDone = std::move(done);
  }
  platform::ConsentStatus GetConsentStatus() override { return status; }
  bool CanRequestAds() override { return canRequestAds; }

  void FinishUpdate(const std::string& error = {}) {
    if (auto done = updateDone) done(error);
  }
  void FinishLoad(const std::string& error = {}) {
    // An error replaces the form with null: FinishLoad("offline") delivers a null form and
    // "offline", while FinishLoad() delivers `form` and an empty error.
    if (auto done = loadDone) done(error.empty() ? form : nullptr, error);
  }
};

}  // namespace testing_support
