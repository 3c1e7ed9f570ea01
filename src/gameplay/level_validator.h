#pragma once
// A bot that plays levels the way a player does, through the input events of the frame loop:
// it presses the joystick, steers the hand along the level's hint points, lets go in the goal
// and expects a win; then, in a fresh load of a level with a hazard, it steers into the first
// hazard and expects a loss of that hazard's kind. Used by `reelhand --validate-levels`.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform {
class Engine;
}

namespace game {

class LevelValidator {
 public:
  struct Result {
    bool ok = false;
    /// One line for the report.
    std::string line;
  };

  /// Drives `engine`, which must have the game installed; frames are stepped at 1/60 s.
  explicit LevelValidator(platform::Engine& engine);

  /// Plays catalogue position `position` (zero-based).
  Result ValidatePosition(int position);
  /// Plays every position (or only `onlyPosition`), writes one line per level and a last line
  /// "N passed, M failed"; returns the number of failures.
  int Run(std::ostream& out, std::optional<int> onlyPosition = std::nullopt);

  /// Seconds of game time the bot waits at most for each leg of a path and for the outcome.
  float legTimeout = 6;
  float outcomeTimeout = 20;

 private:
  bool Load(int position);
  bool PlayWin(std::string& detail);
  bool PlayHazard(std::string& detail, bool& hadHazard);
  bool Steer(const std::vector<platform::Vector2>& waypoints, std::string& detail);
  bool SteerTo(const platform::Vector2& target, float tolerance, std::string& detail);
  bool WaitForOutcome(std::string& detail);
  std::vector<platform::Vector2> FindPath(const platform::Vector2& from, const platform::Vector2& to,
                                          const void* goal) const;
  bool Blocked(const platform::Vector2& p, const void* goal) const;
  void Press();
  void MovePointerTo(const platform::Vector2& world);
  void Release();
  void Frames(int n);
  platform::Vector2 HandPosition() const;
  platform::Vector2 ToScreen(const platform::Vector2& world) const;

  platform::Engine& engine_;
  platform::Vector2 pressWorld_{0, 0};
  platform::Vector2 handAtPress_{0, 0};
  platform::Vector2 pointerWorld_{0, 0};
  bool pressed_ = false;
};

}  // namespace game
