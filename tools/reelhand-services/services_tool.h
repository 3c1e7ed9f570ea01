#pragma once
// The services tool: a loopback collector of analytics uploads and server of the remote
// configuration document, and the report of the level funnel and ad counts of an events store.

#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace services_tool {

/// Serves GET /config (the file, re-read on each request, with an ETag) and takes POST /events
/// (newline-delimited JSON, one event per line) into the SQLite store, on 127.0.0.1 only.
class CollectorServer {
 public:
  CollectorServer(std::string configFile, std::string eventsDb);
  ~CollectorServer();
  /// Binds 127.0.0.1:`port` (0 picks a free one) and serves on a thread; false with `error`.
  bool Start(int port, std::string* error);
  /// The port bound by Start.
  int Port() const { return port_; }
  /// Stops serving and joins the thread.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  std::thread thread_;
};

/// Stores the lines of one upload body; false (and nothing stored) when a line is not an event.
bool StoreUpload(const std::string& eventsDb, const std::string& body, std::string* error);

/// Writes the level funnel (plays, wins, losses, win rate per level) and the ad counts of the
/// store `eventsDb` (a device store or the collector's); false with `error` when unreadable.
bool WriteReport(const std::string& eventsDb, std::ostream& out, std::string* error);

/// The program: "serve --config FILE --events DB [--port N]" or "report --events DB".
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace services_tool
