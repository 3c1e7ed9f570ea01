#pragma once
// The remote-configuration service: defaults, a fetched layer and an active layer of text
// values by key. Every asynchronous call ends with its continuation on the main thread. The
// app installs LocalRemoteConfig (HTTP or file:// document), tests a scripted fake.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/statics.h"

namespace platform {

/// The state of the last fetch, as the service reports it.
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending, Throttled };

/// The service's name of a fetch status ("Success", "Failure", "Pending", ...).
const char* LastFetchStatusName(LastFetchStatus status);

/// What the service knows about its last fetch.
struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
  /// When the last successful fetch ended; the epoch when there was none.
  std::chrono::system_clock::time_point fetchTime{};
};

/// The end of a fetch task: a task may end without completing (cancelled or faulted).
struct FetchTask {
  bool isCompleted = true;
};

/// The application object of the services, kept once the bootstrap succeeded.
struct ServicesApp {
  std::string appId;
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  /// Replaces the defaults; `done` runs on the main thread. Callable from any thread.
  virtual void SetDefaultsAsync(const std::map<std::string, std::string>& defaults, std::function<void()> done) = 0;
  /// Fetches the values unless the last fetch is younger than `cacheExpiration`; `done` runs on
  /// the main thread when the task ends.
  virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTask)> done) = 0;
  /// Makes the fetched values the active ones; `done` (true when something changed) on the main thread.
  virtual void ActivateAsync(std::function<void(bool)> done) = 0;
  /// The last fetch's status and time.
  virtual FetchInfo GetInfo() const = 0;
  /// The active value of `key`, else its default, else empty text.
  virtual std::string GetValue(const std::string& key) const = 0;
};

/// What answers while no service is installed: no defaults, no fetch; continuations still run.
class NullRemoteConfig : public RemoteConfigService {
 public:
  void SetDefaultsAsync(const std::map<std::string, std::string>&, std::function<void()> done) override;
  void FetchAsync(std::chrono::seconds, std::function<void(FetchTask)> done) override;
  void ActivateAsync(std::function<void(bool)> done) override;
  FetchInfo GetInfo() const override { return {LastFetchStatus::Failure, {}}; }
  std::string GetValue(const std::string&) const override { return {}; }
};

/// The remote-configuration service of this run.
class RemoteConfig {
 public:
  /// The installed service: the app installs LocalRemoteConfig, tests a scripted fake.
  static inline ServiceSlot<RemoteConfigService> service{std::make_shared<NullRemoteConfig>()};
  /// The default instance.
  static RemoteConfigService& DefaultInstance() { return service.Get(); }
  /// The instance bound to `app`; one application object per run, so the same instance.
  static RemoteConfigService& GetInstance(const ServicesApp&) { return service.Get(); }
};

}  // namespace platform
