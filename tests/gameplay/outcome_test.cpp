// How a level ends: the two predicates, a win turned into a loss on the way home, and the
// camera armed once per level.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "platform/core/game_object.h"

using game::GameController;

namespace {

struct OutcomeCase {
  bool isWin;
  bool isLose;
  int count;
  bool won;
  bool lost;
};

TEST(OutcomeTest, WonAndLostPredicates) {
  const OutcomeCase cases[] = {
      {true, false, -1, true, false},  // the level's own reward came home
      {true, false, 0, true, false},   // a goal zone without rewards
      {true, false, 1, false, true},   // a win with the wrong reward is a loss
      {false, true, 0, false, true},   // a hazard
      {false, true, 1, false, true},  {true, true, 1, false, true}, {false, false, 0, false, false},  // still playing
      {false, false, 1, false, true},
  };
  for (const OutcomeCase& c : cases) {
    EXPECT_EQ(GameController::IsWon(c.isWin, c.count), c.won) << c.isWin << c.isLose << c.count;
    EXPECT_EQ(GameController::IsLost(c.isWin, c.isLose, c.count), c.lost) << c.isWin << c.isLose << c.count;
  }
}

class LevelOutcomeTest : public GameTest {};

// The two-reward level: the gift alone does not finish it. Steer straight to the gift (so the
// way home misses the bear), let go, and the level is lost with no hazard kind.
TEST_F(LevelOutcomeTest, OneRewardOfTwoComesHomeAsALoss) {
  LoadLevel(3);
  ASSERT_EQ(hand().countNeedToWin, 2);
  ASSERT_TRUE(SteerThrough(*this, {{0.9f, -2.0f}, {0.9f, 1.2f}, {1.5f, 2.2f}}));
  Release();
  StepSeconds(8);
  EXPECT_TRUE(level().IsZoomArmed());
  EXPECT_EQ(hand().GetCoutWin(), 1);
  EXPECT_FALSE(hand().isWin);
  EXPECT_TRUE(hand().isLose);
  EXPECT_EQ(hand().animLose, 0);
  EXPECT_TRUE(screen().IsPanelSettled());
  // The camera was armed for the win when the player let go, once: its target is the win point.
  EXPECT_FLOAT_EQ(screen().GetMaxOrtho(), 6.4f + level().maxZoomWin);
}

// Letting go on the bear (a candidate that is not the level's own reward) is a win that comes
// home wrong: count becomes 1 and the level is lost.
TEST_F(LevelOutcomeTest, TheWrongCandidateComesHomeAsALoss) {
  LoadLevel(3);
  ASSERT_TRUE(SteerThrough(*this, {{-2.3f, -1.4f}, {-2.0f, 0.0f}}));
  Release();
  StepSeconds(8);
  EXPECT_EQ(hand().count, 1);
  EXPECT_TRUE(GameController::IsLost(hand().isWin, hand().isLose, hand().count));
  EXPECT_TRUE(screen().IsPanelSettled());
}

TEST_F(LevelOutcomeTest, BothRewardsAlongTheRopeWin) {
  LoadLevel(3);
  ASSERT_TRUE(SteerThrough(*this, {{-2.3f, -1.4f}, {-2.3f, 1.5f}, {1.5f, 2.2f}}));
  Release();
  StepSeconds(8);
  EXPECT_EQ(hand().GetCoutWin(), 2);
  EXPECT_EQ(hand().count, -1);
  EXPECT_TRUE(GameController::IsWon(hand().isWin, hand().count));
}

}  // namespace
