#pragma once
// Scripted fakes of the outside services for tests: each records the calls it gets and
// answers what the test set. Install one with `Network::service.Install(...)`; the next
// Engine empties the slot again.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/reachability.h"
#include "platform/services/remote_config.h"
#include "platform/services/secondary_analytics.h"
#include "platform/services/services_bootstrap.h"
#include "platform/services/url_opener.h"
#include "platform/services/vibration.h"

namespace testing_support {

/// Answers every question with `reachability` and counts the questions.
class FakeReachability : public platform::ReachabilityService {
 public:
  platform::NetworkReachability reachability = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
  int queries = 0;
  platform::NetworkReachability GetReachability() override {
    ++queries;
    return reachability;
  }
};

/// Records each address handed over and answers `result`.
class FakeUrlOpener : public platform::UrlOpener {
 public:
  std::vector<std::string> opened;
  bool result = true;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return result;
  }
};

/// Counts the vibrations.
class FakeVibration : public platform::VibrationService {
 public:
  int peeks = 0;
  void VibratePeek() override { ++peeks; }
};

/// Records every main-service event with its parameters.
class FakeMainAnalytics : public platform::MainAnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<platform::AnalyticsParameter> parameters;
  };
  std::vector<Event> events;
  int flushes = 0;
  void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) override {
    events.push_back({name, parameters});
  }
  void Flush() override { ++flushes; }
  /// The names of the recorded events, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.name);
    return names;
  }
};

/// Records custom events and ad records; ready when `initialized` (set by Initialize unless
/// `readyOnInitialize` is false) and answers `userId`.
class FakeSecondaryAnalytics : public platform::SecondaryAnalyticsService {
 public:
  struct Event {
    std::string name;
    std::map<std::string, std::string> parameters;
  };
  struct Ad {
    std::string type;  // the service's kind text or the free placement-type text
    std::string location;
  };
  bool readyOnInitialize = true;
  bool initialized = false;
  int initializeCalls = 0;
  std::string userId = "fake-secondary-user";
  std::vector<Event> events;
  std::vector<Ad> ads;
  /// "event:NAME" and "ad:TYPE" in call order, to check what came first.
  std::vector<std::string> order;

  void Initialize() override {
    ++initializeCalls;
    if (readyOnInitialize) initialized = true;
  }
  bool IsInitialized() const override { return initialized; }
  std::string GetUserId() const override { return userId; }
  void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override {
    events.push_back({name, parameters});
    order.push_back("event:" + name);
  }
  void AdRecord(platform::SecondaryAdType type, const std::string& location) override {
    ads.push_back({platform::SecondaryAdTypeName(type), location});
    order.push_back(std::string("ad:") + platform::SecondaryAdTypeName(type));
  }
  void AdRecord(const std::string& placementType, const std::string& location) override {
    ads.push_back({placementType, location});
    order.push_back("ad:" + placementType);
  }
};

/// Holds the bootstrap's completion until the test calls Complete with the status it chooses.
class FakeServicesBootstrap : public platform::ServicesBootstrapService {
 public:
  std::function<void(platform::DependencyStatus)> pending;
  int checks = 0;
  std::string appId = "fake-app";
  void CheckAndFixDependenciesAsync(std::function<void(platform::DependencyStatus)> done) override {
    ++checks;
    pending = std::move(done);
  }
  platform::ServicesApp DefaultInstance() const override { return {appId}; }
  /// Runs the held completion with `status` (on the test's thread, as a worker would).
  void Complete(platform::DependencyStatus status) {
    auto done = std::move(pending);
    pending = nullptr;
    if (done) done(status);
  }
};

/// Holds every continuation until the test delivers it; answers `values` (active) over `defaults`.
class FakeRemoteConfig : public platform::RemoteConfigService {
 public:
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> values;
  platform::FetchInfo info{platform::LastFetchStatus::NoFetchYet, {}};
  std::vector<std::chrono::seconds> fetchExpirations;
  std::function<void()> pendingDefaults;
  std::function<void(platform::FetchTask)> pendingFetch;
  std::function<void(bool)> pendingActivate;
  int activations = 0;
  /// Calls in order: "defaults", "fetch", "activate", "get:KEY".
  mutable std::vector<std::string> calls;

  void SetDefaultsAsync(const std::map<std::string, std::string>& d, std::function<void()> done) override {
    defaults = d;
    calls.push_back("defaults");
    pendingDefaults = std::move(done);
  }
  void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(platform::FetchTask)> done) override {
    fetchExpirations.push_back(cacheExpiration);
    calls.push_back("fetch");
    pendingFetch = std::move(done);
  }
  void ActivateAsync(std::function<void(bool)> done) override {
    ++activations;
    calls.push_back("activate");
    pendingActivate = std::move(done);
  }
  platform::FetchInfo GetInfo() const override { return info; }
  std::string GetValue(const std::string& key) const override {
    calls.push_back("get:" + key);
    if (auto it = values.find(key); it != values.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return {};
  }
  /// Delivers the held defaults continuation.
  void CompleteDefaults() {
    auto done = std::move(pendingDefaults);
    pendingDefaults = nullptr;
    if (done) done();
  }
  /// Ends the held fetch with `status` (and `isCompleted`), as the service would.
  void CompleteFetch(platform::LastFetchStatus status, bool isCompleted = true) {
    info.lastFetchStatus = status;
    if (status == platform::LastFetchStatus::Success) info.fetchTime = std::chrono::system_clock::now();
    auto done = std::move(pendingFetch);
    pendingFetch = nullptr;
    if (done) done(platform::FetchTask{isCompleted});
  }
  /// Delivers the held activation continuation.
  void CompleteActivate(bool changed = true) {
    auto done = std::move(pendingActivate);
    pendingActivate = nullptr;
    if (done) done(changed);
  }
};

/// Installs a fresh fake of type F in `slot` and returns it for the test to script.
template <class F, class Slot>
F& InstallFake(Slot& slot) {
  return slot.Install(std::make_shared<F>());
}

}  // namespace testing_support
