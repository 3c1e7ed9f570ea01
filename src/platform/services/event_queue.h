#pragma once
// The on-device queue behind both local analytics services: events are taken in on the main
// thread in a few microseconds, written to SQLite by a worker thread, and uploaded from there in
// batches of newline-delimited JSON; a batch leaves the store only after a 2xx answer.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct sqlite3;

namespace platform {

/// The events table in plain SQL, one row per event; the device stores and the development
/// collector (tools/reelhand-services) keep the same one.
extern const char* const kEventsTableSchema;

struct EventQueueOptions {
  /// "main" or "secondary": the service column of every row and upload line.
  std::string service = "main";
  /// The SQLite file; empty keeps the store in memory (a headless run without --prefs).
  std::string databasePath;
  /// Where batches are posted; empty keeps every event on the device.
  std::string uploadUrl;
  std::string appId;
  /// No network (--offline): nothing is uploaded, events wait.
  bool offline = false;
  /// The least time between two uploads, unless the app goes to the background or quits.
  std::chrono::milliseconds uploadInterval{std::chrono::minutes(1)};
  /// The wait after a failed upload; doubled at each failure up to `maxBackoff`.
  std::chrono::milliseconds firstBackoff{std::chrono::seconds(5)};
  std::chrono::milliseconds maxBackoff{std::chrono::minutes(30)};
  /// The most events kept; the oldest go first, counted in the log.
  size_t maxStoredEvents = 20000;
  /// Events per upload request.
  size_t batchSize = 500;
  /// Events older than this are dropped instead of uploaded.
  std::chrono::hours maxAge{72};
  long timeoutSeconds = 30;
};

/// One stored event, as the report tool and tests read it back.
struct StoredEvent {
  long long id = 0;
  std::string eventId;
  long long timeMs = 0;
  std::string service;
  std::string name;
  std::string params;  // a JSON object of name to value
};

class EventQueue {
 public:
  /// Opens (or creates) the store and starts the worker thread.
  explicit EventQueue(EventQueueOptions options);
  /// Writes what was taken in, stops the worker and closes the store; uploads only when a
  /// Flush is still waiting (quit), never on a plain stop.
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  /// Takes in an event (main thread, cheap); `params` is a JSON object. `timeMs` 0 means now.
  void Add(const std::string& name, const nlohmann::json& params, long long timeMs = 0);
  /// Asks for an upload now, whatever the interval (background, quit).
  void Flush();
  /// Waits until every event taken in is in the store and no upload is running, at most `limit`.
  bool WaitIdle(std::chrono::milliseconds limit);

  /// A value kept in the store's own table (the user id); empty when absent.
  std::string GetMeta(const std::string& key);
  /// Keeps `value` under `key` in the store.
  void SetMeta(const std::string& key, const std::string& value);

  /// The user id sent with every event.
  void SetUserId(const std::string& userId);
  /// Events in the store, oldest first (tests, report).
  std::vector<StoredEvent> Stored();
  /// Events dropped by the cap or the age limit since the queue started.
  size_t Dropped() const;
  /// Successful upload requests since the queue started.
  size_t Uploads() const;

  /// Time now, in milliseconds since the epoch.
  static long long NowMs();
  /// A random 128-bit identifier as 32 hex digits.
  static std::string RandomId();

 private:
  struct Pending {
    std::string eventId;
    long long timeMs;
    std::string name;
    std::string params;
  };
  void Run();
  void WriteLocked(std::vector<Pending>& batch);
  bool UploadAll(bool quitting);
  void Exec(const char* sql);

  EventQueueOptions options_;
  std::string session_;
  sqlite3* db_ = nullptr;
  std::mutex dbMutex_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Pending> pending_;
  std::string userId_;
  bool stop_ = false;
  bool flush_ = false;
  bool busy_ = false;
  size_t dropped_ = 0;
  size_t uploads_ = 0;
  std::thread worker_;
  static constexpr long kQuitTimeoutSeconds = 5;
};

}  // namespace platform
