// Templates 51 to 58 win along their hints and lose to their first hazards, and the tricky ones
// hide their way from a first attempt: the straight way leaves a reward behind, the far way
// round is thrown away for its length, and rushing past the lamp burns.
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

constexpr int kFirst = 51;
constexpr int kLast = 58;

class Templates51To58Test : public TemplateSliceTest {
 protected:
  Templates51To58Test() : TemplateSliceTest(kFirst, kLast) {}
};

TEST_F(Templates51To58Test, EveryTemplateWinsAlongItsHintAndLosesToItsFirstHazard) {
  ExpectEveryTemplatePassesTheBot();
}

struct ShortHome {
  int level;
  const char* what;
  std::vector<Vector2> way;
  int rewardsHome;  // how many came home on the way that loses
};

// Each of these reaches its real reward and lets go there, yet comes home one reward short:
// the rope's corners never pass the reward left behind.
TEST_F(Templates51To58Test, TheStraightWayLeavesARewardBehind) {
  const ShortHome cases[] = {
      {52, "straight past the swing's left leaves the teddy riding the tyre", {{0.0f, -1.2f}, {-2.0f, 2.6f}}, 1},
      {55,
       "the way left of the wasp nest leaves the key hanging beside it",
       {{0.0f, -0.4f}, {-0.9f, 0.5f}, {-2.15f, 2.3f}},
       1},
      {56,
       "right of the ball and straight up brings the donut but not the teddy on the crate",
       {{2.1f, -2.6f}, {2.4f, -0.6f}, {1.2f, 2.6f}},
       2},
      {58,
       "straight to the gift on the toy chest leaves the teddy and the key by the swing",
       {{-0.6f, -1.7f}, {-2.0f, -1.5f}},
       1},
  };
  for (const ShortHome& c : cases) ExpectLosesOnTheWayHome(c.level, c.what, c.way, c.rewardsHome);
}

// The hint's way round brings every reward home on the same levels.
TEST_F(Templates51To58Test, TheHintWayBringsEveryRewardHome) {
  for (int n : {52, 55, 56, 58}) {
    Play(n);
    Drag(Hint());
    ASSERT_TRUE(hand().isWinZone) << "template " << n;
    FinishLevel();
    EXPECT_EQ(hand().GetCoutWin(), hand().countNeedToWin) << "template " << n;
    EXPECT_TRUE(Won()) << "template " << n;
  }
}

struct LongWay {
  int level;
  const char* what;
  std::vector<Vector2> way;
};

// The far way round is the comfortable one, and its rope runs out before the reward.
TEST_F(Templates51To58Test, TheFarWayRoundIsThrownAwayForItsLength) {
  const LongWay cases[] = {
      {53,
       "round the attic chest's open end to the teddy",
       {{2.9f, -1.2f}, {2.9f, 1.0f}, {0.6f, 2.6f}, {-2.15f, 2.5f}}},
  };
  for (const LongWay& c : cases) {
    Play(c.level);
    const int budget = hand().GetMaxPiece();
    int longest = 0;
    EXPECT_TRUE(RopeThrownAway(c.way, longest))
        << c.what << " kept its rope (longest " << longest << " of " << budget << " pieces)";
    EXPECT_FALSE(hand().isLose) << c.what;

    // The hint's short way fits in the same budget.
    Play(c.level);
    int most = 0;
    Drag(Hint(), [&] { most = std::max(most, hand().CountRopePieces()); });
    ASSERT_TRUE(hand().isWinZone) << c.what;
    EXPECT_LT(most, game::HandControl::kResetBandPieces) << c.what;
    FinishLevel();
    EXPECT_TRUE(Won()) << c.what;
  }
}

// The attic's loose crate plugs the short gap: the hand shoves it up out of the way.
TEST_F(Templates51To58Test, TheLooseCrateIsShovedOutOfTheShortGap) {
  Play(53);
  platform::GameObject* loose = platform::GameObject::Find("PushCrate");
  ASSERT_TRUE(loose);
  const Vector2 before(loose->GetTransform()->GetPosition());
  Drag({{0.0f, -1.6f}, {0.0f, 1.0f}});
  const Vector2 after(loose->GetTransform()->GetPosition());
  EXPECT_GT(after.y - before.y, 0.8f) << "the crate stayed in the gap";
  EXPECT_FALSE(hand().isLose);
}

// The living-room lamp lights the doorway's way out: rushing through at once burns, while
// waiting in the doorway for the dark and then going on wins.
TEST_F(Templates51To58Test, TheLampDoorwayIsPassedInTheDark) {
  Play(54, 3);
  platform::GameObject* lit = LevelObject("Lamp/Glow");
  ASSERT_TRUE(lit);
  bool hit = false, hitInTheLight = false;
  float hitAt = 0;
  Drag(
      {{-1.0f, -0.3f}, {-1.0f, 1.9f}, {-1.95f, 2.6f}},
      [&] {
        if (hand().animLose != 0 && !hit) {
          hit = true;
          hitInTheLight = lit->IsActiveSelf();
          hitAt = hand().GetTransform()->GetPosition().y;
        }
      },
      0.25f);
  for (int frame = 0; frame < 120 && !hand().isLose; ++frame) Step();
  EXPECT_TRUE(hand().isLose) << "rushing past the lit lamp did not burn";
  EXPECT_EQ(hand().animLose, 1);
  EXPECT_TRUE(hitInTheLight);
  EXPECT_GT(hitAt, 1.4f) << "the hand burned before it left the doorway";

  Play(54, 3);
  platform::GameObject* glow = LevelObject("Lamp/Glow");
  ASSERT_TRUE(glow);
  Drag({{-1.0f, -0.3f}, {-1.0f, 1.0f}});
  ASSERT_FALSE(hand().isLose) << "the doorway itself is out of the light";
  bool sawLight = glow->IsActiveSelf();
  // Wait in the doorway until the lamp has been lit and has gone dark again.
  for (int frame = 0; frame < 600 && !(sawLight && !glow->IsActiveSelf()); ++frame) {
    Step();
    sawLight = sawLight || glow->IsActiveSelf();
  }
  ASSERT_TRUE(sawLight && !glow->IsActiveSelf());
  ASSERT_FALSE(hand().isLose);
  Drag({{-1.0f, 1.8f}, {-1.95f, 2.6f}}, {}, 0.2f);
  ASSERT_FALSE(hand().isLose) << "the dark way out burned";
  ASSERT_TRUE(hand().isWinZone);
  FinishLevel();
  EXPECT_TRUE(Won());
}

// The wasp nest is a sharp hazard: the sting is a loss of kind 3, like the cactus.
TEST_F(Templates51To58Test, TheWaspNestStings) {
  Play(51);
  Drag({{-1.45f, -3.2f}, {-1.45f, 0.35f}});
  for (int frame = 0; frame < 120 && !hand().isLose; ++frame) Step();
  EXPECT_TRUE(hand().isLose);
  EXPECT_EQ(hand().animLose, 3);
}

}  // namespace
