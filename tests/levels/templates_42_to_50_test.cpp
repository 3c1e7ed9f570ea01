// Templates 42 to 50 win along their hints and lose to their first hazards, and each hides its
// way from a first attempt: the short way that misses a reward, the long way a short rope does
// not reach, the gap that only opens for a moment, and the cup of hazards open only at the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_validator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "template_slice_test.h"

using game::GameController;
using platform::Vector2;

namespace {

constexpr int kFirst = 42;
constexpr int kLast = 50;

class Templates42To50Test : public TemplateSliceTest {
 protected:
  Templates42To50Test() : TemplateSliceTest(kFirst, kLast) {}

  /// The same pace without stopping at the points, as the level bot drags: the timed gaps are
  /// met at the moment the hint's way meets them. Holds still at the end until the hand is there
  /// (then the caller lets go, as the bot does).
  void Sweep(const std::vector<Vector2>& waypoints) {
    Vector2 finger(hand().GetTransform()->GetPosition());
    PressAt(finger);
    for (const Vector2& target : waypoints) {
      for (int frame = 0; frame < 240 && !platform::Approximately(finger, target); ++frame) {
        finger = platform::MoveTowards(finger, target, 0.1f);
        MoveTo(finger);
        if (hand().isLose) return;
      }
    }
    const Vector2 end = waypoints.back();
    for (int frame = 0; frame < 120 && !hand().isLose; ++frame) {
      if (glm::length(Vector2(hand().GetTransform()->GetPosition()) - end) <= 0.12f) return;
      Step();
    }
  }
};

TEST_F(Templates42To50Test, EveryTemplateWinsAlongItsHintAndLosesToItsFirstHazard) {
  ExpectEveryTemplatePassesTheBot();
}

struct ShortWay {
  int level;
  const char* what;
  std::vector<Vector2> way;
  int rewardsHome;  // how many came home on the way that loses
};

// Each of these reaches the real reward and lets go there, yet loses on the way home: the
// rope's corners (and the way home along them) bring home too few rewards, or one too many.
TEST_F(Templates42To50Test, TheObviousWayToTheRewardBringsTheWrongCountHome) {
  const ShortWay cases[] = {
      {44,
       "up the right of the piano: the key comes, the teddy by the drum stays",
       {{2.75f, -2.0f}, {2.75f, 2.3f}, {0.5f, 2.8f}},
       2},
      {44,
       "up the left of the drum and the piano: the teddy comes, the key at the piano's foot stays",
       {{-2.75f, -2.6f}, {-2.7f, 2.3f}, {0.5f, 2.8f}},
       2},
      {47,
       "up the right of the bench: the teddy on its far corner stays",
       {{2.8f, -3.7f}, {2.8f, 2.2f}, {1.2f, 2.75f}},
       1},
      {47,
       "between the ball and the bench: the rope's corner under the bench brings the rotten apple too",
       {{-0.95f, -2.6f}, {-0.95f, 1.6f}, {-0.3f, 2.6f}, {1.2f, 2.75f}},
       3},
      {50, "round the piano's right end only, not down the far side", {{1.6f, -2.6f}, {1.6f, 2.6f}, {-2.15f, 2.3f}}, 0},
  };
  for (const ShortWay& c : cases) {
    Play(c.level);
    Drag(c.way);
    ASSERT_FALSE(hand().isLose) << c.what << ": the way touched a hazard";
    if (c.rewardsHome == 0) {
      // Letting go on the key, which is not the level's own reward.
      ASSERT_TRUE(hand().isWinZone) << c.what;
      FinishLevel();
      EXPECT_EQ(hand().count, 1) << c.what;
      EXPECT_TRUE(Lost()) << c.what;
      continue;
    }
    ASSERT_TRUE(hand().isWinZone) << c.what << ": the way does not end on the reward";
    FinishLevel();
    EXPECT_EQ(hand().GetCoutWin(), c.rewardsHome) << c.what;
    EXPECT_EQ(hand().animLose, 0) << c.what;
    EXPECT_TRUE(Lost()) << c.what;
  }
}

// The hint's S round the drum and the piano brings all three home: the teddy from the drum's
// shoulder, the key from the piano's foot and the gift.
TEST_F(Templates42To50Test, TheSRoundTheDrumAndThePianoBringsAllThreeHome) {
  Play(44);
  Drag(Hint());
  ASSERT_TRUE(hand().isWinZone);
  FinishLevel();
  EXPECT_EQ(hand().GetCoutWin(), 3);
  EXPECT_TRUE(Won());
}

struct LongWay {
  int level;
  const char* what;
  std::vector<Vector2> way;
};

// Short ropes: the open way round is thrown away before it reaches the reward.
TEST_F(Templates42To50Test, TheOpenWayRoundIsThrownAwayOnAShortRope) {
  const LongWay cases[] = {
      {43, "round the cabinet's open end and back over its top", {{2.95f, -1.0f}, {2.95f, 2.2f}, {0.5f, 2.9f}}},
      {46, "round the chest's open end and over the loose crate", {{2.9f, -1.6f}, {2.9f, 0.6f}, {-1.9f, 2.5f}}},
  };
  for (const LongWay& c : cases) {
    Play(c.level);
    const int budget = hand().GetMaxPiece();
    ASSERT_LT(budget, game::HandControl::kResetBandPieces) << c.what;
    int longest = 0;
    EXPECT_TRUE(RopeThrownAway(c.way, longest))
        << c.what << " kept its rope (longest " << longest << " of " << budget << " pieces)";
    EXPECT_GE(longest, budget - 2) << c.what;
    EXPECT_FALSE(hand().isLose) << c.what;
  }
}

// The attic's loose crate plugs the short rope's only gap: the hint's way shoves it up and out.
TEST_F(Templates42To50Test, TheLooseCrateIsShovedOutOfTheShortRopesGap) {
  Play(46);
  platform::GameObject* loose = platform::GameObject::Find("PushCrate");
  ASSERT_TRUE(loose);
  const Vector2 before(loose->GetTransform()->GetPosition());
  int most = 0;
  Drag(Hint(), [&] { most = std::max(most, hand().CountRopePieces()); });
  const Vector2 after(loose->GetTransform()->GetPosition());
  EXPECT_GT(after.y - before.y, 0.8f) << "the crate stayed in the gap";
  ASSERT_TRUE(hand().isWinZone);
  EXPECT_LT(most, hand().GetMaxPiece());
  FinishLevel();
  EXPECT_TRUE(Won());
}

struct Timed {
  int level;
  const char* what;
  int framesBeforeTouch;
  int kind;  // the hazard kind it loses as, 0 for a win
};

// Timed props: the hint's way meets the gap while it is open; the same way taken at once, or a
// second late, meets the prop switched on and loses to it.
TEST_F(Templates42To50Test, TheTimedGapsOnlyLetTheHandThroughWhileTheyAreOff) {
  const Timed cases[] = {
      {43, "the TV's static blinks off as the hint's way reaches the gap", 40, 0},
      {43, "straight at once: the static is still on", 3, 2},
      {43, "a second late: the static is back", 100, 2},
      {49, "the long way round the bookcase reaches the teddy as the lamp goes dark", 40, 0},
      {49, "a second and a half late: the lamp is lit again", 130, 1},
  };
  for (const Timed& c : cases) {
    Play(c.level, c.framesBeforeTouch);
    Sweep(Hint());
    if (c.kind == 0) {
      ASSERT_FALSE(hand().isLose) << c.what;
      ASSERT_TRUE(hand().isWinZone) << c.what;
      FinishLevel();
      EXPECT_TRUE(Won()) << c.what << " (kind " << hand().animLose << ", " << hand().GetCoutWin() << " home)";
    } else {
      FinishLevel();
      EXPECT_TRUE(Lost()) << c.what;
      EXPECT_EQ(hand().animLose, c.kind) << c.what;
    }
  }
}

// Through the living room's gap the rope runs along the cabinet's side, clear of the static:
// a player who waits at the phone while the picture comes back keeps the rope and still wins.
TEST_F(Templates42To50Test, TheRopeThroughTheStaticsGapKeepsClearOfItWhenItReturns) {
  Play(43);
  Sweep(Hint());
  ASSERT_TRUE(hand().isWinZone);
  const int pieces = hand().CountRopePieces();
  platform::GameObject* staticSparks = LevelObject("Static");
  ASSERT_TRUE(staticSparks);
  bool cameBack = false;
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    cameBack = cameBack || staticSparks->IsActiveSelf();
    ASSERT_GE(hand().CountRopePieces(), pieces - 2) << "the rope was thrown away at frame " << frame;
    ASSERT_FALSE(hand().isLose);
  }
  EXPECT_TRUE(cameBack) << "the static never came back while the hand waited";
  FinishLevel();
  EXPECT_TRUE(Won());
}

struct Blocked {
  int level;
  const char* what;
  std::vector<Vector2> way;
  int kind;
};

// The ways in that a first attempt tries run into a hazard of the kind that guards them.
TEST_F(Templates42To50Test, TheFirstAttemptsRunIntoTheGuards) {
  const Blocked cases[] = {
      {45, "up into the teddy from below: the candle", {{0.0f, -1.6f}, {0.0f, 0.5f}}, 1},
      {45, "into the cup from the side: the socket", {{2.6f, -2.2f}, {2.6f, 0.3f}, {0.0f, 0.5f}}, 2},
      {48, "straight down from the piano to the ring: the live row", {{1.1f, 1.9f}, {1.1f, -1.5f}}, 2},
      {48,
       "down the left and straight for the ring, over the candle",
       {{-2.75f, 1.8f}, {-2.75f, -2.9f}, {-0.7f, -3.3f}},
       1},
      {50, "at the gift from the piano's right: the spark", {{1.4f, -2.6f}, {1.3f, -0.5f}, {-1.0f, -0.45f}}, 2},
  };
  for (const Blocked& c : cases) {
    Play(c.level);
    Drag(c.way);
    ASSERT_TRUE(hand().isLose || !hand().isWinZone) << c.what;
    FinishLevel();
    EXPECT_TRUE(Lost()) << c.what;
    EXPECT_EQ(hand().animLose, c.kind) << c.what;
  }
}

}  // namespace
