#pragma once
// A bot that plays levels the way a player does, through the input events of the frame loop:
// it presses the joystick, drags along the level's hint points at the pace of a human finger
// without stopping at them, lets go in the goal and expects a win with a rope that crosses no
// hazard; then, in a fresh load of a level with a hazard, it steers into the first hazard and
// expects a loss of that hazard's kind. Used by `reelhand --validate-levels`; with a report it
// also measures each winning run and checks that the catalogue's order keeps rising.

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
  /// What the winning run along the hint took: the figures the difficulty is made of.
  struct Measure {
    /// Length of the hint route in world units, point to point.
    float routeLength = 0;
    /// Turns of the rope as the bot lets go in the goal: each corner it wraps, a row of close
    /// points round one curved obstacle counting once.
    int wraps = 0;
    /// Rope pieces in use as the bot lets go, and the level's limit.
    int ropeUsed = 0;
    int ropeLimit = 0;
    /// Hazards with a part within a hand's width (kHandWidth) of the hint route.
    int hazardsNear = 0;
    /// Game seconds from the press to the win.
    float botSeconds = 0;
  };

  struct Result {
    bool ok = false;
    /// One line for the report.
    std::string line;
    /// Filled in when the winning run got as far as the win.
    std::optional<Measure> measure;
  };

  /// The hand's width in world units (its collider's diameter): a hazard this close to the
  /// route is one a wobbly finger touches.
  static constexpr float kHandWidth = 0.6f;
  /// How far the difficulty may fall from one level to the next in the shipped order: an easy
  /// breather after a hard level (about two turns and a hazard by the way fewer), but not a
  /// return to the first lessons.
  static constexpr float kBreather = 5.5f;

  /// The difficulty of a level from its measure:
  /// wraps + 1.5 x hazards near + 4 x (rope used / limit) + route / 4 + seconds / 4.
  static float Difficulty(const Measure& m);
  /// Positions i (from 1) in `difficulties` where the value falls by more than `breather`
  /// from position i - 1.
  static std::vector<int> OrderDrops(const std::vector<float>& difficulties, float breather = kBreather);
  /// One report line: the measure's figures and its difficulty.
  static std::string FormatMeasure(const Measure& m);

  /// Drives `engine`, which must have the game installed; frames are stepped at 1/60 s.
  explicit LevelValidator(platform::Engine& engine);

  /// Plays catalogue position `position` (zero-based).
  Result ValidatePosition(int position);
  /// Plays every position (or only `onlyPosition`), writes one line per level and a last line
  /// "N passed, M failed"; returns the number of failures.
  /// With `report`, each line also gives the level's measure and difficulty, and a last check
  /// counts every fall in difficulty of more than a breather between neighbours as a failure.
  int Run(std::ostream& out, std::optional<int> onlyPosition = std::nullopt, bool report = false);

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
  /// Hazard objects of the level in play with a trigger within kHandWidth of the polyline `route`.
  static int HazardsNear(const std::vector<platform::Vector2>& route);

 private:
  bool Load(int position);
  bool PlayWin(std::string& detail, Measure& measure);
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
