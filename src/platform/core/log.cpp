/*
 * Sends each finished log line to the console through spdlog and to the registered listeners.
 * Write checks the global switch, prints under the mutex if the console settings allow it, and
 * calls the listeners after releasing the mutex. The settings are atomics in one shared LogState,
 * so they can change without the lock, while the mutex guards the listener table. LogCapture is
 * itself a listener that stores lines for later searching.
 */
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
  std::atomic<LogLevel> consoleLevel{LogLevel::Warning};
  std::mutex mutex;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  std::shared_ptr<spdlog::logger> logger;
};

LogState& State() {
  static LogState state;
  return state;
}

// Creates the logger on first use. Its caller, Write, holds the mutex, which guards both this
// creation and the single-threaded sink behind it.
spdlog::logger& Logger() {
  LogState& s = State();
  if (!s.logger) {
    s.logger = spdlog::stderr_color_st("reelhand");
    s.logger->set_pattern("[%l] %v");
    s.logger->set_level(spdlog::level::trace);  // the console level is filtered before spdlog
  }
  return *s.logger;
}
}  // namespace

std::string_view LogWhere::ShortFile() const {
  const std::string_view path = file ? file : "";
  size_t best = std::string_view::npos;
  // The rightmost whole folder wins: "/home/src/game/tests/a.cpp" gives "tests/a.cpp". With no
  // such folder, only the file name is returned.
  for (const char* folder : {"src/", "tests/", "tools/", "bench/"}) {
    const size_t at = path.rfind(folder);
    // Only a whole folder name counts ("mysrc/" is not "src/").
    if (at == std::string_view::npos || (at > 0 && path[at - 1] != '/')) continue;
    if (best == std::string_view::npos || at > best) best = at;
  }
  if (best != std::string_view::npos) return path.substr(best);
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Log::FormatLine(LogLevel level, const std::string& line, const LogWhere& where) {
  // A line number of 0 or less means the place is unknown, so nothing is appended.
  if (level < LogLevel::Warning || where.line <= 0) return line;
  std::string text = line + " (";
  if (where.function && *where.function) text += std::string("in ") + where.function + " ";
  text += "at ";
  text += where.ShortFile();
  // Appended piece by piece: GCC 12 at -O3 takes `":" + std::to_string(...)` for an overlapping copy.
  text += ':';
  text += std::to_string(where.line);
  text += ')';
  return text;
}

void Log::Write(LogLevel level, const std::string& line, const LogWhere& where) {
  LogState& s = State();
  if (!s.enabled) return;
  // Listeners are copied under the lock and called after it, because one that logs or adds or
  // removes a listener would otherwise lock the same mutex again.
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (s.console && level >= s.consoleLevel.load()) {
      const std::string text = FormatLine(level, line, where);
      switch (level) {
        case LogLevel::Debug: Logger().debug(text); break;
        case LogLevel::Info: Logger().info(text); break;
        case LogLevel::Warning: Logger().warn(text); break;
        case LogLevel::Error: Logger().error(text); break;
      }
    }
    for (auto& [id, listener] : s.listeners) listeners.push_back(listener);
  }
  for (auto& listener : listeners) listener(level, line, where);
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }
void Log::SetConsoleOutput(bool enabled) { State().console = enabled; }
void Log::SetConsoleLevel(LogLevel lowest) { State().consoleLevel = lowest; }
LogLevel Log::GetConsoleLevel() { return State().consoleLevel; }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids only grow and the map is sorted by id, so listeners are called in the order they were
  // added.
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
    : id_(Log::AddListener([this](LogLevel level, const std::string& text, const LogWhere& where) {
        lines_.push_back({level, text, where});
      })) {}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line that holds the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const Line& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

int LogCapture::CountAtLeast(LogLevel level) const {
  int n = 0;
  for (const Line& line : lines_) n += line.level >= level ? 1 : 0;
  return n;
}

}  // namespace platform
