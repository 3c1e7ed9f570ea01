#pragma once
// The diagnostic log: four levels (debug, info, warning, error) on spdlog, one global switch,
// a console filter (warnings and errors unless verbose), warnings and errors that carry the
// file and line they come from, and a listener hook so tests can read what was logged.
//
// Traces of normal operation go to Debug, so a healthy run prints nothing. Guards that refuse
// a misuse use the fail-and-return helpers below instead of writing "Class::Method:" by hand:
//
//   void LineRenderer::SetPosition(int index, Vector3 position) {
//     ERR_FAIL_IF(index < 0 || index >= count, "index {} is outside 0..{}", index, count - 1);
//     ...
//   }
//   float Rope::Length() const {
//     ERR_FAIL_IF_V(!back, 0.0f, "'{}' has no back end object", GetGameObject()->GetName());
//     ...
//   }
//
// Both log an error line ending in "(in SetPosition at src/platform/render/line_renderer.cpp:19)".

#include <spdlog/fmt/fmt.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

/// Where a line was logged from: the source file as the compiler names it, the line and the
/// function. Filled in at the call site by default arguments.
struct LogWhere {
  const char* file = "";
  int line = 0;
  const char* function = "";

  /// The file from its "src/" (or "tests/", "tools/", "bench/") folder on, without the build's
  /// absolute or relative prefix.
  std::string_view ShortFile() const;
};

/// A format string together with the place it was written; what Warning and Error take.
template <class... Args>
struct LocatedFormat {
  fmt::format_string<Args...> format;
  LogWhere where;

  template <class S>
  requires std::is_convertible_v<const S&, std::string_view> FMT_CONSTEVAL
  LocatedFormat(const S& text, const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                const char* function = __builtin_FUNCTION())
      : format(text), where{file, line, function} {}
};

class Log {
 public:
  /// A function that sees every line written while logging is on, whatever the console shows.
  /// `where` is empty (line 0) for debug and info lines.
  using Listener = std::function<void(LogLevel, const std::string&, const LogWhere&)>;

  /// A trace of normal operation; shown on the console only when verbose.
  template <class... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    if (IsEnabled()) Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
  }
  /// A notable event of normal operation; shown on the console only when verbose.
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    if (IsEnabled()) Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  /// Something went wrong but the game carries on as designed; names where it was logged.
  template <class... Args>
  static void Warning(LocatedFormat<std::type_identity_t<Args>...> format, Args&&... args) {
    if (IsEnabled()) Write(LogLevel::Warning, fmt::format(format.format, std::forward<Args>(args)...), format.where);
  }
  /// A fault: content, a misuse or a failed operation; names where it was logged.
  template <class... Args>
  static void Error(LocatedFormat<std::type_identity_t<Args>...> format, Args&&... args) {
    if (IsEnabled()) Write(LogLevel::Error, fmt::format(format.format, std::forward<Args>(args)...), format.where);
  }

  /// Writes a finished line; a no-op while logging is switched off.
  static void Write(LogLevel level, const std::string& line, const LogWhere& where = {});
  /// The global switch; a release build turns it off (nothing is written anywhere).
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  /// Sends output to the console (default) or keeps it quiet; listeners see lines either way.
  static void SetConsoleOutput(bool enabled);
  /// The lowest level the console shows: Warning by default, Debug with --verbose.
  static void SetConsoleLevel(LogLevel lowest);
  static LogLevel GetConsoleLevel();
  /// The console's text of a line: the message, then " (in F at FILE:LINE)" for warnings and errors.
  static std::string FormatLine(LogLevel level, const std::string& line, const LogWhere& where);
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
    LogWhere where;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  /// True when some line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  /// Number of lines that contain `fragment`.
  int Count(std::string_view fragment) const;
  /// Number of lines at `level` or above.
  int CountAtLeast(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace platform

/// Logs an error (with where it was raised) and returns from the calling void function when
/// `condition` holds. The message says what is wrong and what to do instead.
#define ERR_FAIL_IF(condition, ...)        \
  do {                                     \
    if (condition) [[unlikely]] {          \
      ::platform::Log::Error(__VA_ARGS__); \
      return;                              \
    }                                      \
  } while (false)

/// Logs an error (with where it was raised) and returns `fallback` from the calling function
/// when `condition` holds.
#define ERR_FAIL_IF_V(condition, fallback, ...) \
  do {                                          \
    if (condition) [[unlikely]] {               \
      ::platform::Log::Error(__VA_ARGS__);      \
      return fallback;                          \
    }                                           \
  } while (false)
