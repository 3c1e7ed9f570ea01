#include "platform/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {
struct LogState {
  std::atomic<bool> enabled{true};
  std::atomic<bool> console{true};
  std::mutex mutex;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  std::shared_ptr<spdlog::logger> logger;
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::logger& Logger() {
  LogState& s = State();
  if (!s.logger) {
    s.logger = spdlog::stderr_color_st("reelhand");
    s.logger->set_pattern("[%l] %v");
  }
  return *s.logger;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
  LogState& s = State();
  if (!s.enabled) return;
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (s.console) {
      switch (level) {
        case LogLevel::Log: Logger().info(line); break;
        case LogLevel::Warning: Logger().warn(line); break;
        case LogLevel::Error: Logger().error(line); break;
      }
    }
    for (auto& [id, listener] : s.listeners) listeners.push_back(listener);
  }
  for (auto& listener : listeners) listener(level, line);
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }
void Log::SetConsoleOutput(bool enabled) { State().console = enabled; }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const int id = s.nextId++;
  s.listeners[id] = std::move(listener);
  return id;
}

void Log::RemoveListener(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); })) {}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const Line& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace platform
