#pragma once
// The diagnostic log: three channels (log, warning, error) on spdlog, one global switch, and
// a listener hook so tests can read what was logged.

#include <spdlog/fmt/fmt.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Log, Warning, Error };

class Log {
 public:
  /// A function that sees every line written while logging is on.
  using Listener = std::function<void(LogLevel, const std::string&)>;

  /// Writes a line to the log channel.
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    if (IsEnabled()) Write(LogLevel::Log, fmt::format(format, std::forward<Args>(args)...));
  }
  /// Writes a line to the warning channel.
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    if (IsEnabled()) Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  /// Writes a line to the error channel.
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    if (IsEnabled()) Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  /// Writes a finished line; a no-op while logging is switched off.
  static void Write(LogLevel level, const std::string& line);
  /// The global switch; a release build turns it off.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  /// Sends output to the console (default) or keeps it quiet; listeners see lines either way.
  static void SetConsoleOutput(bool enabled);
  /// Adds a listener; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

/// Records every line logged during its lifetime; handy in tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  /// True when some line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  /// Number of lines that contain `fragment`.
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace platform
