/*
 * Keeps analytics events in an SQLite store and uploads them in batches as lines of JSON. Add only
 * puts an event in memory and wakes the worker thread; Run then writes the waiting events with
 * WriteLocked and, when an upload is due or a flush was asked for, sends the stored ones with
 * UploadAll, which deletes rows only after a successful response. `mutex_` guards the waiting
 * events, flags, counters and user id, and `dbMutex_` the database work. Where both are held,
 * `dbMutex_` is taken first; the opposite order could deadlock.
 */
#include "platform/services/event_queue.h"

#include <sqlite3.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/log.h"
#include "platform/services/http_client.h"

namespace platform {

// AUTOINCREMENT never reuses an id, so id order is insertion order, which both the cap and the
// delete after an upload rely on. App, session and user are stored with each row, so an event sent
// in a later launch keeps the values it was written with.
const char* const kEventsTableSchema = R"(CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  event_id TEXT NOT NULL UNIQUE,
  time_ms INTEGER NOT NULL,
  service TEXT NOT NULL,
  app_id TEXT NOT NULL,
  session_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  name TEXT NOT NULL,
  params TEXT NOT NULL
);
)";

namespace {

using Json = nlohmann::json;

// The device store's own bookkeeping beside the shared events table.
constexpr const char* kMetaSchema = "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// Owns one prepared statement. `stmt` is null when preparing failed, so callers test it before
// use. It must end before `dbMutex_` is released, so declare it after the lock.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      Log::Error("analytics store: {}", sqlite3_errmsg(db));
      stmt = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt); }
  void Text(int i, const std::string& s) {
    // Parameters count from 1, while columns count from 0. SQLITE_TRANSIENT makes SQLite copy the
    // text, so the string need not outlive the call.
    sqlite3_bind_text(stmt, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  void Int(int i, long long v) { sqlite3_bind_int64(stmt, i, v); }
  std::string ColText(int i) {
    const unsigned char* t = sqlite3_column_text(stmt, i);
    // The pointer is valid only until the next step or finalize, so the text is copied; NULL
    // becomes an empty string.
    return t ? reinterpret_cast<const char*>(t) : "";
  }
};

}  // namespace

long long EventQueue::NowMs() {
  // Wall-clock time, because stored times must still mean something in a later launch. Run uses
  // the steady clock for its intervals, which clock changes do not disturb.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string EventQueue::RandomId() {
  // One generator per thread, so Add can make ids on several threads without a lock.
  thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (int part = 0; part < 2; ++part) {
    uint64_t v = rng();
    // Two 64-bit numbers give 32 hex digits, the lowest digit of each first: a value of 0x1f
    // starts with "f1".
    for (int i = 0; i < 16; ++i, v >>= 4) id.push_back(kHex[v & 15]);
  }
  return id;
}

EventQueue::EventQueue(EventQueueOptions options) : options_(std::move(options)), session_(RandomId()) {
  const std::string path = options_.databasePath.empty() ? ":memory:" : options_.databasePath;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // The message belongs to the handle, so it is read before the close. SQLite usually returns a
    // handle even when opening fails, and that one must be closed too.
    Log::Error("cannot open the analytics store '{}': {}; events of this run stay in memory", path,
               db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    sqlite3_open(":memory:", &db_);
  }
  // A statement that meets another connection's lock waits up to two seconds before it fails.
  sqlite3_busy_timeout(db_, 2000);
  Exec("PRAGMA journal_mode=WAL;");
  // With WAL, this level may lose the latest commits at a power cut but does not corrupt the
  // store, and it syncs less often.
  Exec("PRAGMA synchronous=NORMAL;");
  Exec(kEventsTableSchema);
  Exec(kMetaSchema);
  // Started last, since Run uses the open database and its tables at once.
  worker_ = std::thread([this] { Run(); });
}

EventQueue::~EventQueue() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stop_ = true;
  }
  wake_.notify_all();
  // The worker writes what still waits before it ends, so the database may be closed only after
  // the join.
  if (worker_.joinable()) worker_.join();
  sqlite3_close(db_);
}

void EventQueue::Exec(const char* sql) {
  // Takes `dbMutex_` itself, so code that already holds it, such as WriteLocked, calls
  // sqlite3_exec directly.
  std::lock_guard lock(dbMutex_);
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    Log::Error("analytics store: {}", error ? error : "unknown error");
  }
  sqlite3_free(error);
}

void EventQueue::Add(const std::string& name, const Json& params, long long timeMs) {
  // A time of 0 means now. The id and JSON text are made before locking, which keeps the lock
  // short.
  Pending p{RandomId(), timeMs ? timeMs : NowMs(), name, params.dump()};
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(p));
  }
  wake_.notify_one();
}

void EventQueue::Flush() {
  {
    std::lock_guard lock(mutex_);
    // Only leaves a request for the worker and returns at once; use WaitIdle to wait for the
    // outcome.
    flush_ = true;
  }
  wake_.notify_one();
}

bool EventQueue::WaitIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // `busy_` covers events already taken from `pending_` but not yet written. Returns false when
  // the limit passes first; true does not mean the events were uploaded, as a failed upload also
  // ends the flush.
  return idle_.wait_for(lock, limit, [this] { return pending_.empty() && !busy_ && !flush_; });
}

void EventQueue::SetUserId(const std::string& userId) {
  std::lock_guard lock(mutex_);
  // Read when a batch is written, so events still waiting in memory get the new id as well.
  userId_ = userId;
}

std::string EventQueue::GetMeta(const std::string& key) {
  std::lock_guard lock(dbMutex_);
  Statement s(db_, "SELECT value FROM meta WHERE key = ?1");
  if (!s.stmt) return {};
  s.Text(1, key);
  // A missing key, a failed read and a stored empty value all give an empty string.
  return sqlite3_step(s.stmt) == SQLITE_ROW ? s.ColText(0) : std::string();
}

void EventQueue::SetMeta(const std::string& key, const std::string& value) {
  std::lock_guard lock(dbMutex_);
  Statement s(db_, "INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
  if (!s.stmt) return;
  s.Text(1, key);
  s.Text(2, value);
  if (sqlite3_step(s.stmt) != SQLITE_DONE) Log::Error("analytics store: {}", sqlite3_errmsg(db_));
}

std::vector<StoredEvent> EventQueue::Stored() {
  // Holds written events only; those still waiting in memory are not included.
  std::vector<StoredEvent> out;
  std::lock_guard lock(dbMutex_);
  Statement s(db_, "SELECT id, event_id, time_ms, service, name, params FROM events ORDER BY id");
  while (s.stmt && sqlite3_step(s.stmt) == SQLITE_ROW) {
    out.push_back({sqlite3_column_int64(s.stmt, 0), s.ColText(1), sqlite3_column_int64(s.stmt, 2), s.ColText(3),
                   s.ColText(4), s.ColText(5)});
  }
  return out;
}

size_t EventQueue::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

size_t EventQueue::Uploads() const {
  std::lock_guard lock(mutex_);
  return uploads_;
}

// Takes both locks itself, so the caller must hold neither.
void EventQueue::WriteLocked(std::vector<Pending>& batch) {
  std::string userId;
  {
    std::lock_guard lock(mutex_);
    userId = userId_;
  }
  std::lock_guard lock(dbMutex_);
  // One transaction for the batch and the cap, so the disk sees one commit instead of one per
  // event.
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  {
    Statement s(db_,
                "INSERT OR IGNORE INTO events(event_id, time_ms, service, app_id, session_id, user_id, name, params) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (const Pending& p : batch) {
      if (!s.stmt) break;
      // A statement that has been stepped must be reset before it can be bound again.
      sqlite3_reset(s.stmt);
      s.Text(1, p.eventId);
      s.Int(2, p.timeMs);
      s.Text(3, options_.service);
      s.Text(4, options_.appId);
      s.Text(5, session_);
      s.Text(6, userId);
      s.Text(7, p.name);
      s.Text(8, p.params);
      if (sqlite3_step(s.stmt) != SQLITE_DONE) Log::Error("analytics store: {}", sqlite3_errmsg(db_));
    }
  }
  // The cap: the oldest events go first, so the store cannot fill the disk.
  long long count = 0;
  {
    Statement c(db_, "SELECT COUNT(*) FROM events");
    if (c.stmt && sqlite3_step(c.stmt) == SQLITE_ROW) count = sqlite3_column_int64(c.stmt, 0);
  }
  // Signed, so a store below its cap gives a negative number instead of wrapping round. With 1003
  // rows and a cap of 1000, the three lowest ids go.
  const long long over = count - static_cast<long long>(options_.maxStoredEvents);
  if (over > 0) {
    Statement d(db_, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)");
    if (d.stmt) {
      d.Int(1, over);
      sqlite3_step(d.stmt);
    }
    Log::Warning("the {} analytics store is full: the {} oldest events were dropped", options_.service, over);
    std::lock_guard l(mutex_);
    dropped_ += static_cast<size_t>(over);
  }
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

// Returns true once the store is empty; false leaves the remaining rows for a later try.
bool EventQueue::UploadAll(bool quitting) {
  {
    std::lock_guard lock(dbMutex_);
    Statement d(db_, "DELETE FROM events WHERE time_ms < ?1");
    if (d.stmt) {
      d.Int(1, NowMs() - std::chrono::duration_cast<std::chrono::milliseconds>(options_.maxAge).count());
      sqlite3_step(d.stmt);
      if (const int old = sqlite3_changes(db_); old > 0) {
        Log::Warning("{} {} analytics events were older than {} h and were dropped", old, options_.service,
                     options_.maxAge.count());
        std::lock_guard l(mutex_);
        dropped_ += static_cast<size_t>(old);
      }
    }
  }
  // Bounded: each round removes a batch or stops.
  for (int round = 0; round < 1000; ++round) {
    std::string body;
    long long lastId = 0;
    {
      std::lock_guard lock(dbMutex_);
      Statement s(db_,
                  "SELECT id, event_id, time_ms, service, app_id, session_id, user_id, name, params FROM events "
                  "ORDER BY id LIMIT ?1");
      if (!s.stmt) return false;
      s.Int(1, static_cast<long long>(options_.batchSize));
      while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        // Rows come in id order, so this ends as the batch's highest id.
        lastId = sqlite3_column_int64(s.stmt, 0);
        // One flat line per event; the parameters travel as one JSON text.
        const Json line = {{"event_id", s.ColText(1)},   {"time_ms", sqlite3_column_int64(s.stmt, 2)},
                           {"service", s.ColText(3)},    {"app_id", s.ColText(4)},
                           {"session_id", s.ColText(5)}, {"user_id", s.ColText(6)},
                           {"name", s.ColText(7)},       {"params", s.ColText(8)}};
        body += line.dump();
        body += '\n';
      }
    }
    // With 120 rows and a batch size of 50, three rounds send 50, 50 and 20, and the fourth finds
    // nothing and ends here.
    if (body.empty()) return true;
    HttpRequest request;
    request.method = "POST";
    request.url = options_.uploadUrl;
    request.body = body;
    request.headers = {"Content-Type: application/x-ndjson"};
    // At quit the last upload may not hold the app up for long; what is left goes next launch.
    request.timeoutSeconds =
        quitting ? std::min(options_.timeoutSeconds, kQuitTimeoutSeconds) : options_.timeoutSeconds;
    request.connectTimeoutSeconds = std::min(request.timeoutSeconds, 10L);
    // Sent without holding `dbMutex_`, so a slow network does not block GetMeta, SetMeta or
    // Stored.
    const HttpResponse response = PerformHttp(request);
    if (!response.Ok()) {
      Log::Debug("{} analytics upload failed: {}", options_.service,
                 response.error.empty() ? "status " + std::to_string(response.status) : response.error);
      // The rows stay and go out again with the same event_id, by which a receiver can recognise
      // repeats.
      return false;
    }
    {
      std::lock_guard lock(dbMutex_);
      // Events added meanwhile have higher ids, so only rows that were sent are removed.
      Statement d(db_, "DELETE FROM events WHERE id <= ?1");
      if (d.stmt) {
        d.Int(1, lastId);
        sqlite3_step(d.stmt);
      }
    }
    std::lock_guard lock(mutex_);
    ++uploads_;
  }
  return true;
}

void EventQueue::Run() {
  using Clock = std::chrono::steady_clock;
  const bool canUpload = !options_.uploadUrl.empty() && !options_.offline;
  Clock::time_point nextUpload = Clock::now() + options_.uploadInterval;
  std::chrono::milliseconds backoff = options_.firstBackoff;
  bool haveNew = true;  // a store kept from an earlier launch may hold events
  std::unique_lock lock(mutex_);
  while (true) {
    // Without an upload to wait for, the thread sleeps until it is notified.
    wake_.wait_until(lock, canUpload && haveNew ? nextUpload : Clock::time_point::max(), [&] {
      return stop_ || flush_ || !pending_.empty() || (canUpload && haveNew && Clock::now() >= nextUpload);
    });
    std::vector<Pending> batch;
    // Takes the whole queue at once, so Add is not held up by disk or network work. `busy_` is set
    // before unlocking, or WaitIdle could take the empty queue for finished work.
    batch.swap(pending_);
    const bool flush = flush_;
    const bool stop = stop_;
    busy_ = true;
    lock.unlock();
    if (!batch.empty()) {
      WriteLocked(batch);
      haveNew = true;
    }
    // A flush uploads at once, even during a backoff or while stopping. Stopping without a flush
    // only writes to the store.
    if (canUpload && (flush || (!stop && haveNew && Clock::now() >= nextUpload))) {
      if (UploadAll(stop)) {
        haveNew = false;
        backoff = options_.firstBackoff;
        nextUpload = Clock::now() + options_.uploadInterval;
      } else {
        // The wait doubles after each failure: from 5 s it goes 5, 10, 20 and so on up to the
        // maximum, and a success starts it over.
        nextUpload = Clock::now() + backoff;
        backoff = std::min(backoff * 2, options_.maxBackoff);
      }
    }
    lock.lock();
    // Tests the copy taken at the start, so a flush asked for during a pass that began without one
    // is kept for the next pass.
    if (flush) flush_ = false;
    busy_ = false;
    idle_.notify_all();
    if (stop) break;
  }
}

}  // namespace platform
