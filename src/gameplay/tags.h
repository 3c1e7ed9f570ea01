#pragma once
// The tags, layers and sorting layers level content uses; the game defines them at start.

#include <string>

namespace game::tags {

/// A goal zone: letting go inside it wins.
inline constexpr const char* kWin = "Win";
/// A goal zone that is also a reward candidate, carried home after a win.
inline constexpr const char* kReward = "Winlv60";
/// Hazards of kinds 1, 2 and 3.
inline constexpr const char* kEnemy = "Enemy";
inline constexpr const char* kEnemy2 = "Enemy2";
inline constexpr const char* kEnemy3 = "Enemy3";
/// A wrappable obstacle, and one the rope holds on to now.
inline constexpr const char* kBoxNormal = "boxnormal";
inline constexpr const char* kBoxWrapped = "boxwraped";
/// The hand itself.
inline constexpr const char* kHand = "Player";

/// Obstacles the rope wraps around and the hand cannot pass.
inline constexpr int kObstacleLayer = 8;
/// The hand's own layer.
inline constexpr int kHandLayer = 9;
/// Shapes only the rope wraps round (a hazard's body, so the rope goes round what the hand went
/// round); nothing collides with them, and the hand's contact stays with the hazard's trigger.
inline constexpr int kRopeOnlyLayer = 10;
/// Obstacles after a win: they neither catch the rope nor stop the returning hand.
inline constexpr int kClearedLayer = 15;

/// Sorting layer of the hint path, drawn over the level.
inline constexpr const char* kHintSortingLayer = "Hint";

/// The hazard kind (1..3) a tag stands for, or 0.
inline int HazardKind(const std::string& tag) {
  if (tag == kEnemy) return 1;
  if (tag == kEnemy2) return 2;
  if (tag == kEnemy3) return 3;
  return 0;
}

}  // namespace game::tags
