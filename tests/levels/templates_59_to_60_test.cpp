// Templates 59 and 60, the dining room's last two levels, win along their hints and lose to their
// first hazards, and hide their way from a first attempt: the obvious side brings the prank box
// home on the rope, and the comfortable side runs out of rope.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

constexpr int kFirst = 59;
constexpr int kLast = 60;

class Templates59To60Test : public TemplateSliceTest {
 protected:
  Templates59To60Test() : TemplateSliceTest(kFirst, kLast) {}
};

TEST_F(Templates59To60Test, EachWinsAlongItsHintAndLosesToItsFirstHazard) { ExpectEveryTemplatePassesTheBot(); }

TEST_F(Templates59To60Test, TheHintBringsHomeWhatTheLevelNeedsAndNothingElse) {
  const struct {
    int level;
    int rewardsHome;
  } cases[] = {{59, 2}, {60, 1}};
  for (const auto& c : cases) {
    Play(c.level);
    int most = 0;
    Drag(Hint(), [&] { most = std::max(most, hand().CountRopePieces()); });
    ASSERT_TRUE(hand().isWinZone) << "template " << c.level << ": the hint does not end on the reward";
    EXPECT_LT(most, hand().GetMaxPiece()) << "template " << c.level;
    FinishLevel();
    EXPECT_EQ(hand().GetCoutWin(), c.rewardsHome) << "template " << c.level;
    EXPECT_EQ(hand().count, -1) << "template " << c.level;
    EXPECT_TRUE(Won()) << "template " << c.level;
  }
}

struct WrongWay {
  int level;
  const char* what;
  std::vector<Vector2> way;
};

// The open side of each reaches the real reward and lets go there, but the rope's corner next to
// the prank box brings the prank home too, and the level is lost.
TEST_F(Templates59To60Test, TheOpenSideBringsThePrankHome) {
  const WrongWay cases[] = {
      {59, "up the open right side past the table's end", {{2.3f, -2.0f}, {2.3f, 1.0f}, {1.6f, 2.9f}, {0.0f, 3.0f}}},
      {60, "up the left wall round the chair", {{-1.0f, -2.6f}, {-2.85f, -1.3f}, {-2.85f, 1.7f}, {-2.3f, 2.4f}}},
  };
  for (const WrongWay& c : cases) {
    Play(c.level);
    Drag(c.way);
    ASSERT_TRUE(hand().isWinZone) << c.what << ": the way does not end on the reward";
    ASSERT_FALSE(hand().isLose) << c.what << ": the way touched a hazard";
    FinishLevel();
    EXPECT_EQ(hand().GetCoutWin(), 2) << c.what << ": the prank did not come home";
    EXPECT_EQ(hand().count, 1) << c.what;
    EXPECT_EQ(hand().animLose, 0) << c.what;
    EXPECT_TRUE(Lost()) << c.what;
  }
}

// The finale's rope is short: the wide way round the table's right end is thrown away before
// the gift; only the gap between the chair and the table, past the spark and the candle, fits.
TEST_F(Templates59To60Test, TheFinalesRopeIsThrownAwayOnTheWideWay) {
  Play(60);
  const int budget = hand().GetMaxPiece();
  ASSERT_LT(budget, game::HandControl::kResetBandPieces);
  int longest = 0, previous = 0;
  bool thrownAway = false;
  Drag({{2.9f, -1.5f}, {2.9f, 1.1f}, {0.0f, 2.3f}, {-2.3f, 2.4f}}, [&] {
    const int pieces = hand().CountRopePieces();
    longest = std::max(longest, pieces);
    if (previous >= budget / 2 && pieces < previous / 2) thrownAway = true;
    previous = pieces;
  });
  EXPECT_TRUE(thrownAway) << "the wide way kept its rope (longest " << longest << " of " << budget << " pieces)";
  EXPECT_FALSE(hand().isLose);
  EXPECT_FALSE(hand().isWin);
}

}  // namespace
