// Templates 33 to 41 win along their hints and lose to their first hazards, and keep their trick
// from a first attempt: the obvious ways bring home too few rewards or the prank box, the long
// ways outrun the short ropes, and the lamp, the screen and the steam let the hand by only while
// they show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_validator.h"
#include "gameplay/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "template_slice_test.h"

using game::GameController;
using platform::MoveTowards;
using platform::Vector2;

namespace {

constexpr int kFirst = 33;
constexpr int kLast = 41;

class Templates33To41Test : public TemplateSliceTest {
 protected:
  Templates33To41Test() : TemplateSliceTest(kFirst, kLast) {}

  /// Runs until the hand reports the level finished.
  void Finish() {
    WaitUntil([&] { return hand().isDone; }, 12);
  }
};

TEST_F(Templates33To41Test, EveryTemplateWinsAlongItsHintAndLosesToItsFirstHazard) {
  ExpectEveryTemplatePassesTheBot();
}

// A player who follows the hint more slowly, stopping at each of its points, wins too: the
// routes keep clear of hazards, lures and the second rewards' reach by more than a hair. (The
// levels whose props are timed are left out: there the pause decides.)
TEST_F(Templates33To41Test, EachUntimedHintAlsoWinsAtAnUnhurriedPace) {
  for (int n : {33, 35, 36, 39, 40, 41}) {
    Play(n);
    std::vector<Vector2> hint;
    for (const auto& point : level().ArrayHintPoints) hint.emplace_back(point->GetTransform()->GetPosition());
    DragThrough(hint, 0.05f);
    ASSERT_FALSE(hand().isLose) << "template " << n;
    ASSERT_TRUE(hand().isWinZone) << "template " << n;
    FinishLevel();
    EXPECT_TRUE(Won()) << "template " << n << ": " << hand().GetCoutWin() << " of " << hand().countNeedToWin;
  }
}

// The laundry basket plugs the short gap between the washing machines: the hand shoves it up and
// goes through behind it.
TEST_F(Templates33To41Test, TheLaundryBasketIsShovedOutOfTheGap) {
  Play(35);
  platform::GameObject* basket = LevelObject("LaundryBasket");
  ASSERT_TRUE(basket);
  const Vector2 before(basket->GetTransform()->GetPosition());
  Drag({{-0.3f, -1.6f}, {-0.3f, 1.6f}});
  const Vector2 after(basket->GetTransform()->GetPosition());
  EXPECT_GT(after.y - before.y, 0.8f) << "the basket stayed in the gap";
  EXPECT_GT(hand().GetTransform()->GetPosition().y, 1.0f) << "the hand did not get through";
  EXPECT_FALSE(hand().isLose);
}

struct LongWay {
  int level;
  const char* what;
  std::vector<Vector2> way;
};

// On the short ropes the open way round is thrown away before the goal, while the hint's way
// fits within the budget.
TEST_F(Templates33To41Test, TheShortRopesOnlyFitTheirNarrowWays) {
  const LongWay cases[] = {
      {35, "round the right washing machine", {{2.8f, -1.6f}, {2.8f, 1.2f}, {-1.0f, 2.6f}, {-2.2f, 2.6f}}},
      {37, "round the bookcase's far side", {{-2.9f, -0.9f}, {-2.9f, 2.95f}, {0.45f, 2.95f}}},
      {41, "round the chest", {{2.95f, -1.0f}, {2.95f, 2.6f}, {-0.6f, 3.05f}, {-1.6f, 2.8f}}},
  };
  for (const LongWay& c : cases) {
    Play(c.level);
    const int budget = hand().GetMaxPiece();
    ASSERT_LE(budget, game::HandControl::kResetBandPieces) << c.what;
    int longest = 0;
    EXPECT_TRUE(RopeThrownAway(c.way, longest))
        << c.what << " kept its rope (longest " << longest << " of " << budget << " pieces)";
    EXPECT_FALSE(hand().isLose) << c.what;

    Play(c.level);
    std::vector<Vector2> hint;
    for (const auto& point : level().ArrayHintPoints) hint.emplace_back(point->GetTransform()->GetPosition());
    int most = 0;
    Drag(hint, [&] { most = std::max(most, hand().CountRopePieces()); });
    EXPECT_LT(most, budget) << c.what << ": the hint's way";
  }
}

struct WrongWay {
  int level;
  const char* what;
  std::vector<Vector2> way;
  int rewardsHome;  // how many came home on the way that loses
};

// Each of these reaches the real reward and lets go there, yet loses on the way home: the rope's
// corners bring home too few rewards, or the prank box too.
TEST_F(Templates33To41Test, ReachingTheRewardTheObviousWayLosesOnTheWayHome) {
  const WrongWay cases[] = {
      {36, "straight up past the socket leaves the other sock behind it", {{0.0f, 2.6f}}, 1},
      {39, "straight up leaves the teddy and the donut", {{0.0f, -1.0f}, {-0.1f, 2.75f}}, 1},
      {39,
       "left round the crate and up brings the teddy but not the donut",
       {{-2.6f, -2.5f}, {-2.6f, 0.2f}, {-0.6f, 0.3f}, {-0.3f, 2.0f}, {-0.1f, 2.75f}},
       2},
      {41,
       "up the open left brings the prank box off the trunk's corner",
       {{-1.4f, -1.6f}, {-2.95f, -0.9f}, {-2.95f, 1.9f}, {-1.6f, 2.8f}},
       2},
  };
  for (const WrongWay& c : cases) ExpectLosesOnTheWayHome(c.level, c.what, c.way, c.rewardsHome);
}

// The rotten apple in the open is the snail's lure: letting go on it loses.
TEST_F(Templates33To41Test, TheRottenAppleOutsideTheSnailIsALure) {
  Play(40);
  Drag({{0.9f, -2.25f}});
  ASSERT_TRUE(hand().isWinZone);
  FinishLevel();
  EXPECT_EQ(hand().count, 1);
  EXPECT_TRUE(Lost());
}

// The lamp's nook has one way in, under the glow: a brisk first go the moment the level opens
// meets the lamp lit.
TEST_F(Templates33To41Test, RushingIntoTheLampsNookBurns) {
  Play(34);
  ASSERT_TRUE(LevelObject("Lamp/Glow")->IsActiveSelf()) << "the lamp is lit as the level opens";
  SteerThrough(*this, {{0.1f, 2.75f}, {-2.3f, 2.8f}, {-2.35f, 0.4f}});
  Finish();
  EXPECT_TRUE(Lost());
  EXPECT_EQ(hand().animLose, 1);
}

TEST_F(Templates33To41Test, TimedPropsLetTheHandByExactlyWhileTheyShowIt) {
  ExpectTimedWaysOpenExactlyWhileShown(
      {
          {"over the post under the lamp",
           34,
           {{0.3f, 1.6f}},
           {{0.1f, 2.75f}, {-2.3f, 2.8f}, {-2.35f, 0.4f}},
           [] { return !LevelObject("Lamp/Glow")->IsActiveSelf(); },
           1},
          {"through the static by the screen",
           37,
           {{0.0f, -0.5f}},
           {{0.0f, 2.1f}, {0.45f, 2.85f}},
           [] { return !LevelObject("Static")->IsActiveSelf(); },
           2},
          {"into the steam",
           38,
           {{-0.1f, 1.95f}, {-1.5f, 1.3f}, {-1.6f, -1.6f}},
           {{-1.9f, -3.1f}},
           [] { return LevelObject("Steam")->GetTag() == game::tags::kWin; },
           1},
      },
      8);
}

}  // namespace
