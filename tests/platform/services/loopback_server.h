#pragma once
// A real HTTP server on 127.0.0.1 for the services tests: runs cpp-httplib on its own thread,
// on a free port, and stops when the test ends.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }
  httplib::Server& server() { return server_; }
  /// Binds to a free loopback port and starts serving; false when it could not.
  bool Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // The socket already listens once bound, so a client may connect before the loop runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // But stop() only ends a loop that is already running: one called before the thread got
    // there is lost and the join waits forever (seen on a busy two-core machine). So wait for
    // the loop, within a bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return server_.is_running();
  }
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace testing_support
