// Templates 21 to 32 win along their hints and lose to their first hazards, and hide their way
// from a first attempt: the straight drag, the open side and the comfortable corridor each lose
// in their own way, while the hint's way wins.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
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

constexpr int kFirst = 21;
constexpr int kLast = 32;

class Templates21OnTest : public TemplateSliceTest {
 protected:
  Templates21OnTest() : TemplateSliceTest(kFirst, kLast) {}
};

TEST_F(Templates21OnTest, EveryTemplateWinsAlongItsHintAndLosesToItsFirstHazard) { ExpectEveryTemplatePassesTheBot(); }

// The attic's loose crate plugs the only gap: the hand shoves it out of the way.
TEST_F(Templates21OnTest, TheLooseCrateIsShovedOutOfTheGap) {
  Play(31);
  platform::GameObject* loose = platform::GameObject::Find("PushCrate");
  ASSERT_TRUE(loose);
  const Vector2 before(loose->GetTransform()->GetPosition());
  Drag({{0.0f, -1.8f}, {0.0f, 0.9f}});
  const Vector2 after(loose->GetTransform()->GetPosition());
  EXPECT_GT(after.y - before.y, 0.8f) << "the crate stayed in the gap";
  EXPECT_FALSE(hand().isLose);
}

struct WrongWay {
  int level;
  const char* what;
  std::vector<Vector2> way;
  int rewardsHome;  // how many came home on the way that loses
};

// Each of these reaches its real reward and lets go there, yet loses on the way home: the
// rope's corners bring home one reward too few or one too many.
TEST_F(Templates21OnTest, ReachingTheRewardTheObviousWayLosesOnTheWayHome) {
  const WrongWay cases[] = {
      {25, "straight up to the gift leaves the teddy behind the crate", {{0.0f, 2.6f}}, 1},
      {27,
       "the open left side brings the prank box home on the table's corner",
       {{-2.1f, -1.4f}, {-2.2f, 1.9f}, {-0.9f, 2.5f}, {0.0f, 2.7f}},
       2},
      {32,
       "the open right side of the bookcase leaves the teddy on the far side",
       {{0.6f, -2.0f}, {0.6f, 2.5f}, {-0.8f, 2.85f}},
       1},
  };
  for (const WrongWay& c : cases) ExpectLosesOnTheWayHome(c.level, c.what, c.way, c.rewardsHome);
}

// The prank box in the bedroom's doorway is a look-alike: letting go on it loses.
TEST_F(Templates21OnTest, TheDoorwayGiftIsThePrank) {
  Play(22);
  Drag({{0.1f, -1.0f}, {0.1f, 0.4f}});
  ASSERT_TRUE(hand().isWinZone);
  FinishLevel();
  EXPECT_EQ(hand().count, 1);
  EXPECT_TRUE(Lost());
}

// The garden apple is left of the post; the way in from the left runs into the sleeping dog,
// and the rotten apple on the right is not his.
TEST_F(Templates21OnTest, TheGardenAppleIsNotReachedFromTheLeftNorSwappedForTheRottenOne) {
  Play(26);
  Drag({{-1.8f, -2.8f}, {-1.9f, 0.3f}});
  FinishLevel();
  EXPECT_TRUE(Lost());
  EXPECT_EQ(hand().animLose, 3) << "the dog is a kind 3 hazard";

  Play(26);
  Drag({{1.2f, -1.0f}, {2.2f, 1.2f}});
  ASSERT_TRUE(hand().isWinZone);
  FinishLevel();
  EXPECT_TRUE(Lost());
}

// The office rope is short: the comfortable way round the desk's far end is thrown away on
// the way to the phone; threading between the spark and the candle fits.
TEST_F(Templates21OnTest, OfficeRopeOnlyFitsTheGapBetweenTheHazards) {
  Play(28);
  const int budget = hand().GetMaxPiece();
  ASSERT_LT(budget, game::HandControl::kResetBandPieces);
  int longest = 0;
  EXPECT_TRUE(RopeThrownAway({{2.2f, -0.5f}, {2.2f, 1.8f}, {-2.2f, 2.4f}}, longest))
      << "the long way kept its rope (longest " << longest << " pieces)";
  EXPECT_GE(longest, budget - 2);

  Play(28);
  std::vector<Vector2> hint;
  for (const auto& point : level().ArrayHintPoints) hint.emplace_back(point->GetTransform()->GetPosition());
  int most = 0;
  Drag(hint, [&] { most = std::max(most, hand().CountRopePieces()); });
  ASSERT_TRUE(hand().isWinZone);
  EXPECT_LT(most, budget);
  FinishLevel();
  EXPECT_TRUE(Won());
}

// The kitchen's delivery rope is short too: round the fridge's far side it is thrown away
// before the ring; hugging the flame with the rope (the hand passing below it) fits.
TEST_F(Templates21OnTest, KitchenRopeOnlyFitsHuggingTheFlame) {
  Play(30);
  const int budget = hand().GetMaxPiece();
  int longest = 0;
  EXPECT_TRUE(RopeThrownAway({{0.2f, 2.35f}, {2.0f, 2.3f}, {2.0f, -2.5f}, {0.6f, -3.4f}}, longest))
      << "the far side kept its rope (longest " << longest << " of " << budget << " pieces)";
  EXPECT_FALSE(hand().isLose);
}

}  // namespace
