#pragma once
// A bot that plays levels the way a player does, through the input events of the frame loop:
// it presses the joystick, drags along the level's hint points at the pace of a human finger
// without stopping at them, lets go in the goal and expects a win with a rope that crosses no
// hazard; then, in a fresh load of a level with a hazard, it steers into the first hazard and
// expects a loss of that hazard's kind. Used by `reelhand --validate-levels`.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform {
class Collider;
class Engine;
}  // namespace platform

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

  /// The finger's pace in world units a second: 6 is an unhurried drag of about 900 pixels a
  /// second across a 1080-pixel-wide phone.
  float fingerSpeed = 6;
  /// Seconds of game time the bot waits at most for the hand to reach the end of a path, and for
  /// the outcome.
  float legTimeout = 6;
  float outcomeTimeout = 20;

  /// The first active hazard trigger of the level in play that the rope's line passes through,
  /// or null.
  static const platform::Collider* HazardOnRope();

 private:
  bool Load(int position);
  bool PlayWin(std::string& detail);
  bool PlayHazard(std::string& detail, bool& hadHazard);
  bool Steer(const std::vector<platform::Vector2>& waypoints, std::string& detail);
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
