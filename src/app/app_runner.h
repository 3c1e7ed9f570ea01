#pragma once
// Runs the game as the command line asks: starts the platform (a window or an offscreen
// surface), makes the engine with the preference store and the local services, boots the
// game, and runs the frame loop (real frame times in a window, a fixed 1/60 s headless),
// replaying an input script and writing screenshots.

#include <string>

#include "app/command_line.h"
#include "platform/core/log.h"

namespace game {

/// Exit statuses of a run.
enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

/// Installs the services of a real run into the current engine: reachability from the
/// machine's routes (unreachable with --offline), the screen-shake vibration, and the system
/// browser in a window run (a headless run logs addresses instead of opening them).
void InstallLocalServices(const AppOptions& options);

/// The process log settings of one run: shows everything on the console with --verbose
/// (warnings and errors otherwise) and puts the log switch and console level back as they
/// were when the run ends, whatever the game switched in between.
class ProcessLogScope {
 public:
  explicit ProcessLogScope(const AppOptions& options);
  ~ProcessLogScope();
  ProcessLogScope(const ProcessLogScope&) = delete;
  ProcessLogScope& operator=(const ProcessLogScope&) = delete;

 private:
  bool enabled_;
  platform::LogLevel consoleLevel_;
};

/// Runs one session; returns its exit status, with a one-line reason in `error` when it is
/// not kExitOk.
int RunApp(const AppOptions& options, std::string* error);

}  // namespace game
