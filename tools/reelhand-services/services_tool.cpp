/*
 * Collects uploaded events over HTTP into a SQLite file and turns that file into a text report.
 * Main either prints the report or starts a CollectorServer, whose /events handler gives each body
 * to StoreUpload and whose /config handler serves a file with an ETag. StoreUpload and WriteReport
 * meet in the database file, each opening it through its own Db, so a report can be run as a
 * separate process. Within one server, uploads take turns under a mutex.
 */
#include "reelhand-services/services_tool.h"

#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "platform/services/event_queue.h"

namespace services_tool {

using Json = nlohmann::json;

namespace {

// An open store that closes itself.
struct Db {
  // Null after a failed open; callers test this before using the store.
  sqlite3* db = nullptr;
  Db(const std::string& path, bool create, std::string* error) {
    // Without create the store is opened read-only, so a wrong path is reported as an error
    // instead of leaving a new empty database behind.
    const int flags = create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails. The message is read from it
      // before it is closed.
      if (error) *error = "cannot open '" + path + "': " + (db ? sqlite3_errmsg(db) : "out of memory");
      sqlite3_close(db);
      db = nullptr;
      return;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
  }
  ~Db() { sqlite3_close(db); }
};

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// The level number and kind of a level event name ("win_level_012"), or false.
bool LevelOf(const std::string& name, std::string& kind, int& level) {
  for (const char* k : {"play_level_", "win_level_", "lose_level_"}) {
    const std::string prefix(k);
    // Something must follow the prefix, so a bare "win_level_" is not a level event.
    // "win_level_012" gives the kind "win_level_" and level 12.
    if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size()) {
      const std::string digits = name.substr(prefix.size());
      // Nine digits at most keep std::stoi within int: 999999999 fits, while a ten-digit number
      // may not and would throw.
      if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return false;
      kind = prefix;
      level = std::stoi(digits);
      return true;
    }
  }
  return false;
}

std::string Text(sqlite3_stmt* s, int i) {
  // The pointer is null for an SQL NULL and stops being valid at the next step, so the text is
  // copied into a string.
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

}  // namespace

// Checks the whole body before opening the store, so one bad line rejects the batch with nothing
// stored.
bool StoreUpload(const std::string& eventsDb, const std::string& body, std::string* error) {
  std::vector<Json> lines;
  std::istringstream in(body);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // With exceptions switched off, malformed text yields a discarded value, which then fails the
    // is_object test.
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("event_id") || !j["event_id"].is_string() || !j.contains("name") ||
        !j["name"].is_string() || !j.contains("service") || !j["service"].is_string() || !j.contains("time_ms") ||
        !j["time_ms"].is_number_integer()) {
      if (error) *error = "line " + std::to_string(lines.size() + 1) + " is not an event";
      return false;
    }
    lines.push_back(std::move(j));
  }
  Db db(eventsDb, true, error);
  if (!db.db) return false;
  sqlite3_exec(db.db, platform::kEventsTableSchema, nullptr, nullptr, nullptr);
  sqlite3_exec(db.db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  // Bound parameters only: the uploaded text never becomes SQL. A batch sent twice (a lost
  // answer) is stored once, by its event ids.
  sqlite3_prepare_v2(db.db,
                     "INSERT OR IGNORE INTO events(event_id, time_ms, service, app_id, session_id, user_id, name, "
                     "params) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                     -1, &s, nullptr);
  // Optional fields that are missing or not strings are stored as empty text.
  auto text = [](const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
  };
  for (const Json& j : lines) {
    // A statement that has been stepped must be reset before it accepts new bindings.
    sqlite3_reset(s);
    const std::string values[] = {
        text(j, "event_id"),
        text(j, "service"),
        text(j, "app_id"),
        text(j, "session_id"),
        text(j, "user_id"),
        text(j, "name"),
        j.contains("params") && j["params"].is_string() ? j["params"].get<std::string>() : std::string("{}")};
    // The strings die at the end of this pass, so SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_text(s, 1, values[0].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, j["time_ms"].get<long long>());
    // The time is bound separately as ?2, hence the shift: values[1] goes to ?3 and values[6] to
    // ?8.
    for (int i = 1; i < 7; ++i) sqlite3_bind_text(s, i + 2, values[i].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
  }
  // Must come before the Db closes, because sqlite3_close refuses a connection with unfinalized
  // statements.
  sqlite3_finalize(s);
  const bool ok = sqlite3_exec(db.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok && error) *error = sqlite3_errmsg(db.db);
  return ok;
}

bool WriteReport(const std::string& eventsDb, std::ostream& out, std::string* error) {
  Db db(eventsDb, false, error);
  if (!db.db) return false;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db.db, "SELECT service, name, params FROM events ORDER BY id", -1, &s, nullptr) != SQLITE_OK) {
    if (error) *error = "'" + eventsDb + "' holds no events table";
    return false;
  }
  struct Funnel {
    int plays = 0, wins = 0, losses = 0;
  };
  // Ordered maps fix the order of the report: services by name, then levels by number.
  std::map<std::string, std::map<int, Funnel>> funnels;          // by service
  std::map<std::string, int> adEvents;                           // main-service ad events by name
  std::map<std::pair<std::string, std::string>, int> adRecords;  // secondary: type, location
  while (sqlite3_step(s) == SQLITE_ROW) {
    const std::string service = Text(s, 0);
    std::string name = Text(s, 1);
    // Text that is not JSON becomes a discarded value, which the is_object tests below pass over.
    const Json params = Json::parse(Text(s, 2), nullptr, false);
    std::string kind;
    int level = 0;
    // The secondary service carries the level as a parameter of the same name.
    if (service == "secondary" && params.is_object() && params.contains(name) && params[name].is_string()) {
      // The name "win_level_" with the parameter "012" becomes "win_level_012", so both services
      // go through the same parsing.
      if (name == "play_level_" || name == "win_level_" || name == "lose_level_")
        name += params[name].get<std::string>();
    }
    if (LevelOf(name, kind, level)) {
      // The key is the parsed number, so "win_level_012" and "win_level_12" count towards the same
      // level.
      Funnel& f = funnels[service][level];
      if (kind == "play_level_") ++f.plays;
      if (kind == "win_level_") ++f.wins;
      if (kind == "lose_level_") ++f.losses;
    } else if (name == "ad_record" && params.is_object()) {
      ++adRecords[{params.value("ad_type", ""), params.value("location", "")}];
    } else if (service == "main") {
      // Main-service events that no branch above took are counted under their own name.
      ++adEvents[name];
    }
  }
  sqlite3_finalize(s);
  for (const auto& [service, levels] : funnels) {
    out << "level funnel (" << service << " service)\n";
    out << std::setw(7) << "level" << std::setw(8) << "plays" << std::setw(8) << "wins" << std::setw(8) << "losses"
        << std::setw(10) << "win rate\n";
    for (const auto& [level, f] : levels) {
      // The rate is taken over finished levels, not plays: 3 wins and 1 loss give 75.0% however
      // many plays there were. With none finished a dash avoids dividing by zero.
      const int decided = f.wins + f.losses;
      std::ostringstream rate;
      if (decided > 0) {
        rate << std::fixed << std::setprecision(1) << 100.0 * f.wins / decided << "%";
      } else {
        rate << "-";
      }
      out << std::setw(7) << level << std::setw(8) << f.plays << std::setw(8) << f.wins << std::setw(8) << f.losses
          << std::setw(9) << rate.str() << "\n";
    }
  }
  out << "ad events (main service)\n";
  for (const auto& [name, count] : adEvents) out << "  " << name << " " << count << "\n";
  out << "ad records (secondary service)\n";
  for (const auto& [key, count] : adRecords) {
    out << "  " << key.first << " at '" << key.second << "' " << count << "\n";
  }
  return true;
}

struct CollectorServer::Impl {
  httplib::Server server;
  std::string configFile;
  std::string eventsDb;
  // httplib may run handlers on several threads; this lets one upload at a time write to the
  // store.
  std::mutex storeMutex;
};

CollectorServer::CollectorServer(std::string configFile, std::string eventsDb) : impl_(std::make_unique<Impl>()) {
  impl_->configFile = std::move(configFile);
  impl_->eventsDb = std::move(eventsDb);
  // The handlers capture the Impl, which owns the server that calls them and so outlives them.
  Impl* impl = impl_.get();
  impl->server.Get("/config", [impl](const httplib::Request& req, httplib::Response& res) {
    std::string text;
    // The file is read again for each request, so an edited configuration is served without a
    // restart.
    if (!ReadFile(impl->configFile, text)) {
      res.status = 500;
      return;
    }
    // The tag is a hash of the content in the quotes HTTP requires. A client that sends back the
    // current tag gets 304 and no body.
    const std::string etag = "\"" + std::to_string(std::hash<std::string>{}(text)) + "\"";
    res.set_header("ETag", etag);
    if (req.get_header_value("If-None-Match") == etag) {
      res.status = 304;
      return;
    }
    res.set_content(text, "application/json");
  });
  impl->server.Post("/events", [impl](const httplib::Request& req, httplib::Response& res) {
    std::string error;
    std::lock_guard lock(impl->storeMutex);
    if (!StoreUpload(impl->eventsDb, req.body, &error)) {
      res.status = 400;
      res.set_content(error + "\n", "text/plain");
      return;
    }
    res.status = 204;
  });
}

// The thread must be joined before its member is destroyed, since destroying a joinable
// std::thread terminates the program.
CollectorServer::~CollectorServer() { Stop(); }

bool CollectorServer::Start(int port, std::string* error) {
  std::string dbError;
  {
    // Opening the store here makes a bad path fail before a port is taken; the block closes it
    // again before serving begins.
    Db db(impl_->eventsDb, true, &dbError);
    if (!db.db) {
      if (error) *error = dbError;
      return false;
    }
    sqlite3_exec(db.db, platform::kEventsTableSchema, nullptr, nullptr, nullptr);
  }
  if (port == 0) {
    // Port 0 lets the system choose a free port, and port_ records which one. Both branches bind
    // to loopback, so other machines cannot connect.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
  } else {
    port_ = impl_->server.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) {
    if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(port);
    return false;
  }
  // Binding is done on the calling thread so that its failure can be returned; the new thread runs
  // just the accept loop.
  thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
  return true;
}

void CollectorServer::Stop() {
  // Stopping makes the accept loop return, which lets the join finish. Main calls this and the
  // destructor calls it again, when there is no thread left to join.
  impl_->server.stop();
  if (thread_.joinable()) thread_.join();
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string usage =
      "usage: reelhand-services serve --config FILE --events DB [--port N] | report --events DB\n";
  if (args.empty()) {
    err << usage;
    return 2;
  }
  std::string config, events;
  int port = 8787;
  for (size_t i = 1; i < args.size(); ++i) {
    // An option given last without its value falls through to the unknown option message.
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--config" && hasValue) {
      config = args[++i];
    } else if (args[i] == "--events" && hasValue) {
      events = args[++i];
    } else if (args[i] == "--port" && hasValue) {
      try {
        port = std::stoi(args[++i]);
      } catch (...) {
        // std::stoi throws on text that is no number or does not fit; -1 sends both cases to the
        // range check below.
        port = -1;
      }
      if (port < 1 || port > 65535) {
        err << "--port needs a number from 1 to 65535\n";
        return 2;
      }
    } else {
      err << "unknown option '" << args[i] << "'\n" << usage;
      return 2;
    }
  }
  std::string error;
  if (args[0] == "report") {
    // The comma operator writes the usage first and then returns 2, the status for bad arguments;
    // failures while running return 1.
    if (events.empty()) return err << usage, 2;
    if (!WriteReport(events, out, &error)) return err << error << "\n", 1;
    return 0;
  }
  if (args[0] != "serve" || config.empty() || events.empty()) return err << usage, 2;
  // Ctrl-C or a stop from the shell ends the server cleanly: the signals are taken by sigwait.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before Start because new threads inherit the mask. Otherwise a signal could reach the
  // server thread and kill the process before sigwait takes it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  CollectorServer server(config, events);
  if (!server.Start(port, &error)) return err << error << "\n", 1;
  out << "serving http://127.0.0.1:" << server.Port() << "/config and /events; Ctrl-C stops" << std::endl;
  int signal = 0;
  sigwait(&signals, &signal);
  server.Stop();
  return 0;
}

}  // namespace services_tool
