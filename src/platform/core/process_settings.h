#pragma once
// ProcessSettings holds the process-wide settings a component asks for (the diagnostic log
// switch; the target frame rate lives with the clocks in Time). Asking records the wish in
// the current run only; the app applies it to the process once a frame, so an engine made by
// a test never switches the log off for the tests that follow.

#include <optional>

namespace platform {

class ProcessSettings {
 public:
  /// Asks for the diagnostic log to be on or off for the rest of the run.
  static void SetLogEnabled(bool enabled);
  /// The switch asked for in this run, if any component asked.
  static std::optional<bool> GetRequestedLogEnabled();
  /// Applies what was asked to the process (the log switch). Called by the app after boot and
  /// after every frame; game code and tests never call it.
  static void ApplyToProcess();
};

}  // namespace platform
