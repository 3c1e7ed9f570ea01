// A decoy that rides home on the rope spoils a two-reward level even when the right reward was
// picked up first; it must not pass for the second reward.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "template_slice_test.h"

using game::GameController;
using platform::Vector2;

namespace {

// The kids' room with the gift on the bookcase and the teddy at its far corner: the hint's way
// brings both home, the gift first and the teddy on the rope's corner.
constexpr int kTwoRewards = 32;

class WrongRewardHomeTest : public TemplateSliceTest {
 protected:
  WrongRewardHomeTest() : TemplateSliceTest(kTwoRewards, kTwoRewards) {}

  /// The reward candidate standing at the bookcase's far corner (the teddy).
  platform::GameObject* FarCornerReward() {
    platform::Transform* root = level().GetTransform();
    for (int i = 0; i < root->GetChildCount(); ++i) {
      platform::GameObject* object = root->GetChild(i)->GetGameObject();
      const platform::Vector3 p = object->GetTransform()->GetPosition();
      if (object->GetName() == "Reward" && p.x < -2.0f && p.y > 2.0f) return object;
    }
    return nullptr;
  }

  /// Plays the hint's way; with `teddyIsDecoy` the level lists the teddy as a wrong reward.
  void PlayHint(bool teddyIsDecoy) {
    Play(kTwoRewards);
    platform::GameObject* teddy = FarCornerReward();
    ASSERT_TRUE(teddy) << "the teddy at the bookcase's far corner is missing";
    hand().wrongRewards.clear();
    if (teddyIsDecoy) hand().wrongRewards.emplace_back(teddy);
    Drag(Hint());
    ASSERT_TRUE(hand().isWinZone) << "the hint does not end on the gift";
    FinishLevel();
  }
};

TEST_F(WrongRewardHomeTest, TheSecondRewardOnTheWayHomeCompletesTheLevel) {
  PlayHint(false);
  EXPECT_EQ(hand().GetCoutWin(), 2);
  EXPECT_EQ(hand().count, -1);
  EXPECT_TRUE(Won());
}

TEST_F(WrongRewardHomeTest, ADecoyOnTheWayHomeDoesNotCountAsTheSecondReward) {
  PlayHint(true);
  EXPECT_EQ(hand().GetCoutWin(), 2) << "both pickups still come home";
  EXPECT_EQ(hand().count, 1);
  EXPECT_EQ(hand().animLose, 0);
  EXPECT_FALSE(Won());
  EXPECT_TRUE(Lost());
}

}  // namespace
