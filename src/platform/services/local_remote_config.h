#pragma once
// The local remote-configuration service: fetches a JSON object of key to text value from an
// http(s) or file address on a worker thread (ETag honoured), keeps the three layers (defaults,
// fetched, active) and keeps the fetched and active ones, with the last status and time, in a
// state file so a launch without network starts from the last activated values.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/remote_config.h"

namespace platform {

struct LocalRemoteConfigOptions {
  /// The document's address: "http://", "https://" or "file://"; empty fails every fetch.
  std::string url;
  /// Where the fetched and active layers are kept between launches; empty keeps them in memory.
  std::string statePath;
  /// No network: http(s) fetches fail at once (file addresses still read).
  bool offline = false;
  /// Seconds before a fetch gives up.
  long timeoutSeconds = 60;
};

class LocalRemoteConfig : public RemoteConfigService {
 public:
  explicit LocalRemoteConfig(LocalRemoteConfigOptions options);
  /// Cancels a running fetch and waits for its worker.
  ~LocalRemoteConfig() override;

  void SetDefaultsAsync(const std::map<std::string, std::string>& defaults, std::function<void()> done) override;
  void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTask)> done) override;
  void ActivateAsync(std::function<void(bool)> done) override;
  FetchInfo GetInfo() const override;
  std::string GetValue(const std::string& key) const override;

  /// Waits until no fetch runs, at most `limit`; true when none runs (tests, tools).
  bool WaitIdle(std::chrono::milliseconds limit);

  /// Parses a configuration document: a JSON object whose values are text (numbers and
  /// booleans are taken as their JSON text). False on anything else.
  static bool ParseDocument(const std::string& text, std::map<std::string, std::string>& out, std::string* error);

 private:
  void LoadState();
  void SaveStateLocked() const;
  void RunFetch(std::function<void(FetchTask)> done);

  LocalRemoteConfigOptions options_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  std::string etag_;
  FetchInfo info_;
  std::chrono::system_clock::time_point lastAttempt_{};
  std::condition_variable idle_;
  bool fetching_ = false;
  std::atomic<bool> closing_{false};
  std::thread worker_;
};

}  // namespace platform
