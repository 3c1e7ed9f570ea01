#pragma once
// Input scripts: plain text, one pointer, wheel, key, text, focus, pause or quit event per
// line with its time in seconds, replayed into the engine so a run can be repeated exactly. Positions
// are screenshot pixels (origin top-left) and are turned to the engine's bottom-left origin
// when played. The format is documented in README.md.

#include <string>
#include <vector>

#include "platform/input/input.h"

namespace platform {
class Engine;
}

namespace game {

/// One event of a script.
struct ScriptedInput {
  /// Seconds since the start of the run.
  double time = 0;
  /// Pointer positions still with the origin top-left.
  platform::InputEvent event;
  /// A "key" line presses the key; its release comes in the following frame.
  bool releaseNextFrame = false;
  /// The line it came from (1 is the first).
  int line = 0;
};

class InputScript {
 public:
  /// Reads script text into `out`; false with "line N: reason" in `error` at the first bad line.
  static bool Parse(const std::string& text, InputScript& out, std::string* error);
  /// Reads and parses `file`; the error then starts with the file name.
  static bool Load(const std::string& file, InputScript& out, std::string* error);

  /// The events in time order.
  const std::vector<ScriptedInput>& Events() const { return events_; }
  /// The time of the last event; 0 for an empty script.
  double EndTime() const { return events_.empty() ? 0 : events_.back().time; }

 private:
  std::vector<ScriptedInput> events_;
};

/// Plays a script into an engine as the run's time advances.
class InputScriptPlayer {
 public:
  /// Plays `script` from its first event.
  explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

  /// Queues into `engine` every event due at `time` seconds or earlier (after the releases
  /// left over from the previous call), turning pointer y with the current screen height.
  void QueueDue(platform::Engine& engine, double time);
  /// True once every event, releases included, has been queued.
  bool IsFinished() const { return next_ >= script_.Events().size() && releases_.empty(); }
  /// The time of the script's last event.
  double EndTime() const { return script_.EndTime(); }

 private:
  InputScript script_;
  size_t next_ = 0;
  std::vector<platform::KeyCode> releases_;
};

}  // namespace game
