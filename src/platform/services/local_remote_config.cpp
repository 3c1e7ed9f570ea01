/*
 * Keeps three layers of configuration values: defaults from the app, fetched values and active
 * values. FetchAsync runs RunFetch on a worker thread, which reads a file or asks a server and
 * replaces only the fetched layer; ActivateAsync then copies that layer into the active one, which
 * GetValue reads before the defaults. `mutex_` guards the layers, the ETag and the fetch info, and
 * callbacks are posted to the main thread queue. Fetched and active values are saved to the state
 * file and loaded again at construction, while defaults must be set on each run.
 */
#include "platform/services/local_remote_config.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/services/http_client.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Together with FromMillis this carries the fetch time through the state file as an integer;
// anything finer than a millisecond is cut off.
long long ToMillis(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point FromMillis(long long ms) {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
}

// `out` is left as it was when the file cannot be opened.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// The path of a file address: "file:///abs/path" or "file://relative".
std::string FilePath(const std::string& url) { return url.substr(std::string("file://").size()); }

}  // namespace

// The state is loaded without the lock, which works because no worker exists yet.
LocalRemoteConfig::LocalRemoteConfig(LocalRemoteConfigOptions options) : options_(std::move(options)) { LoadState(); }

// `closing_` is set before the join because RunFetch passes it to PerformHttp as the cancel flag;
// otherwise the join could last until the request times out. The worker uses this object's
// members, so it must end before they are destroyed.
LocalRemoteConfig::~LocalRemoteConfig() {
  closing_ = true;
  if (worker_.joinable()) worker_.join();
}

// All or nothing: `out` changes only when the whole document is accepted. {"a":"x","n":5,"b":true}
// gives the texts x, 5 and true, while a null, array or nested object rejects everything. Parsing
// runs without exceptions, and malformed text yields a value that is not an object, so the first
// check catches it too.
bool LocalRemoteConfig::ParseDocument(const std::string& text, std::map<std::string, std::string>& out,
                                      std::string* error) {
  const Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) {
    if (error) *error = "the configuration document is not a JSON object";
    return false;
  }
  std::map<std::string, std::string> values;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it->is_string()) {
      values[it.key()] = it->get<std::string>();
    } else if (it->is_number() || it->is_boolean()) {
      values[it.key()] = it->dump();
    } else {
      if (error) *error = "the value of '" + it.key() + "' is not text";
      return false;
    }
  }
  out = std::move(values);
  return true;
}

void LocalRemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                                         std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    defaults_ = defaults;
  }
  MainThreadQueue::Main().Post(std::move(done));
}

void LocalRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTask)> done) {
  {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::system_clock::now();
    // A fetch younger than the expiration is answered from what is held, as a cache.
    if (cacheExpiration.count() > 0 && info_.lastFetchStatus == LastFetchStatus::Success &&
        now - info_.fetchTime < cacheExpiration) {
      MainThreadQueue::Main().Post([done = std::move(done)] { done(FetchTask{true}); });
      return;
    }
    // One fetch at a time: asking again while one runs is throttled.
    if (info_.lastFetchStatus == LastFetchStatus::Pending) {
      info_.lastFetchStatus = LastFetchStatus::Throttled;
      MainThreadQueue::Main().Post([done = std::move(done)] { done(FetchTask{true}); });
      return;
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    lastAttempt_ = now;
    fetching_ = true;
  }
  // A finished thread stays joinable, and assigning over a joinable std::thread ends the program.
  // The join is done outside the lock because RunFetch needs `mutex_` to finish.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, done = std::move(done)]() mutable { RunFetch(std::move(done)); });
}

// The lock is taken only to copy the ETag and later to store the result, so GetValue and GetInfo
// are not held up by a slow read or request.
void LocalRemoteConfig::RunFetch(std::function<void(FetchTask)> done) {
  std::string body;
  std::string error;
  std::string etag;
  bool notModified = false;
  bool ok = false;
  std::string knownEtag;
  {
    std::lock_guard lock(mutex_);
    knownEtag = etag_;
  }
  const std::string& url = options_.url;
  if (url.rfind("file://", 0) == 0) {
    ok = ReadFile(FilePath(url), body);
    if (!ok) error = "cannot read '" + FilePath(url) + "'";
  } else if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
    if (options_.offline) {
      error = "offline";
    } else {
      HttpRequest request;
      request.url = url;
      request.timeoutSeconds = options_.timeoutSeconds;
      request.connectTimeoutSeconds = std::min(options_.timeoutSeconds, 10L);
      request.cancel = &closing_;
      if (!knownEtag.empty()) request.headers.push_back("If-None-Match: " + knownEtag);
      const HttpResponse response = PerformHttp(request);
      // The server confirms the copy named by the ETag. There is no new body to parse, so the
      // fetched values and their ETag stay, yet the fetch counts as a success and renews the fetch
      // time.
      if (response.status == 304) {
        ok = notModified = true;
      } else if (response.Ok()) {
        ok = true;
        body = response.body;
        etag = response.etag;
      } else {
        error = response.error.empty() ? "the server answered " + std::to_string(response.status) : response.error;
      }
    }
  } else {
    error = url.empty() ? "no remote configuration address is set" : "unsupported address '" + url + "'";
  }
  std::map<std::string, std::string> values;
  // An answer that arrives but does not parse turns into a failure here, leaving the earlier
  // values and ETag in place.
  if (ok && !notModified) ok = ParseDocument(body, values, &error);
  {
    std::lock_guard lock(mutex_);
    if (ok) {
      if (!notModified) {
        fetched_ = std::move(values);
        // Replaced together with the values, even by an empty tag: a stale ETag could later draw a
        // 304 for values no longer held.
        etag_ = etag;
      }
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.fetchTime = std::chrono::system_clock::now();
    } else {
      info_.lastFetchStatus = LastFetchStatus::Failure;
    }
    SaveStateLocked();
  }
  if (!ok) Log::Debug("remote configuration fetch failed: {}", error);
  // The task looks the same after success and failure, so callers learn the outcome from GetInfo.
  // It is posted before `fetching_` is cleared, so once WaitIdle returns true the callback is
  // already queued.
  MainThreadQueue::Main().Post([done = std::move(done)] { done(FetchTask{true}); });
  {
    std::lock_guard lock(mutex_);
    fetching_ = false;
  }
  idle_.notify_all();
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    // Copied, not moved, because a later 304 relies on `fetched_` still being there. Activating
    // twice without a new fetch in between reports false the second time.
    changed = active_ != fetched_;
    active_ = fetched_;
    SaveStateLocked();
  }
  MainThreadQueue::Main().Post([done = std::move(done), changed] { done(changed); });
}

// Returns false if the fetch is still running when `limit` has passed.
bool LocalRemoteConfig::WaitIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return !fetching_; });
}

FetchInfo LocalRemoteConfig::GetInfo() const {
  std::lock_guard lock(mutex_);
  return info_;
}

// A value that is fetched but not yet activated is not visible here. An active value wins over a
// default even when it is empty, and a key found in neither gives an empty string.
std::string LocalRemoteConfig::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return {};
}

void LocalRemoteConfig::LoadState() {
  if (options_.statePath.empty()) return;
  std::string text;
  if (!ReadFile(options_.statePath, text)) return;
  const Json j = Json::parse(text, nullptr, false);
  std::map<std::string, std::string> fetched, active;
  // Each half is turned back into text so that ParseDocument applies the same rules as for a
  // fetched document. Both must pass before any member is changed.
  if (!j.is_object() || !j.contains("fetched") || !j.contains("active") ||
      !ParseDocument(j["fetched"].dump(), fetched, nullptr) || !ParseDocument(j["active"].dump(), active, nullptr)) {
    Log::Warning("the kept remote configuration '{}' is unreadable; starting from the defaults", options_.statePath);
    return;
  }
  fetched_ = std::move(fetched);
  active_ = std::move(active);
  if (j.contains("etag") && j["etag"].is_string()) etag_ = j["etag"].get<std::string>();
  if (j.contains("fetchTimeMs") && j["fetchTimeMs"].is_number_integer()) {
    info_.fetchTime = FromMillis(j["fetchTimeMs"].get<long long>());
  }
  if (j.contains("lastFetchStatus") && j["lastFetchStatus"].is_string()) {
    const std::string s = j["lastFetchStatus"].get<std::string>();
    // Pending is left out on purpose of the rule in FetchAsync: activating during a fetch can save
    // that status, and restoring it would make the next fetch look throttled with none running.
    // Such a state keeps the initial status.
    for (LastFetchStatus status : {LastFetchStatus::NoFetchYet, LastFetchStatus::Success, LastFetchStatus::Failure,
                                   LastFetchStatus::Throttled}) {
      if (s == LastFetchStatusName(status)) info_.lastFetchStatus = status;
    }
  }
}

// The caller holds `mutex_`, so the file shows one consistent moment. With an empty path nothing
// is kept between runs.
void LocalRemoteConfig::SaveStateLocked() const {
  if (options_.statePath.empty()) return;
  Json j = {{"fetched", fetched_},
            {"active", active_},
            {"etag", etag_},
            {"lastFetchStatus", LastFetchStatusName(info_.lastFetchStatus)},
            {"fetchTimeMs", ToMillis(info_.fetchTime)}};
  // Written aside and renamed, so a kill leaves the old state or the new one.
  const std::string temp = options_.statePath + ".tmp";
  {
    // The enclosing block closes the stream before the rename. The early returns leave the
    // previous state file untouched.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      Log::Warning("cannot write the remote configuration state '{}'", temp);
      return;
    }
    out << j.dump();
    if (!out.flush()) {
      Log::Warning("cannot write the remote configuration state '{}'", temp);
      return;
    }
  }
  std::error_code ec;
  // The error_code form reports failure without throwing, so a failed save costs only a warning
  // and the values in memory stay in use.
  std::filesystem::rename(temp, options_.statePath, ec);
  if (ec) Log::Warning("cannot keep the remote configuration state '{}': {}", options_.statePath, ec.message());
}

}  // namespace platform
