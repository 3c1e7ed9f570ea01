// How an outcome looks: rewards brought home are drawn above the reel and the hand and side by
// side, the win panel shows them with a burst of confetti, a hit bursts and shakes the hand,
// and the joystick and the hint leave the result view.
#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.h"
#include "gameplay/carried_rewards.h"
#include "gameplay/confetti_burst.h"
#include "gameplay/hand_control.h"
#include "gameplay/hit_burst.h"
#include "gameplay/result_view_tidy.h"
#include "gameplay/win_reward_display.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/ui/image.h"

using namespace platform;

namespace {

// Each test plays template 4 to a win or to a hit, lets time pass, and compares what is drawn with
// where it rested or with the component's own spacing. The wins share one steered route; the hits
// drag the finger into the cactus until the loss or the burst shows. Two further tests call the
// layout and burst formulas directly with fixed numbers, so a wrong formula can be told from a
// wrong scene.
class PayoffTest : public GameTest {
 public:
  /// Template 4 (position 3): the bear on the way, the gift at the top, a cactus on the right.
  void WinBothRewards() {
    LoadLevel(3);
    // The helper returns void because a failing ASSERT leaves the function with a plain return.
    ASSERT_TRUE(SteerThrough(*this, {{-2.3f, -1.4f}, {-2.3f, 1.5f}, {1.5f, 2.2f}}));
    Release();
  }
  static GameObject* Find(const char* name) { return GameObject::Find(name); }
};

TEST_F(PayoffTest, TwoRewardsComeHomeSideBySideAboveTheReelAndTheHand) {
  WinBothRewards();
  StepSeconds(1.5f);
  const game::CarriedRewards* carried = game::CarriedRewards::Get();
  ASSERT_TRUE(carried);
  ASSERT_EQ(carried->GetCarried().size(), 2u);
  // The route meets the bear before the gift, yet the list is not in pick-up order: the gift, as
  // the level's own reward, comes first.
  const Transform* first = carried->GetCarried()[0]->GetTransform();
  const Transform* second = carried->GetCarried()[1]->GetTransform();
  // The level's own reward leads.
  EXPECT_EQ(carried->GetCarried()[0], hand()._reward);
  const Vector3 a = first->GetPosition();
  const Vector3 b = second->GetPosition();
  EXPECT_NEAR(std::abs(a.x - b.x), carried->spacing, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  const SpriteRenderer* skin = hand().handsprite.Get();
  ASSERT_TRUE(skin);
  // Passing true takes in inactive children as well, so no part of a reward can be left on a lower
  // layer.
  for (const auto& reward : carried->GetCarried()) {
    for (const SpriteRenderer* r : reward->GetComponentsInChildren<SpriteRenderer>(true)) {
      EXPECT_EQ(r->sortingLayerName, "Hand") << reward->GetName();
      EXPECT_GT(r->sortingOrder, skin->sortingOrder) << reward->GetName();
    }
  }

  // Held still at home, the pair stays put: the spread does not creep frame after frame.
  StepSeconds(3);
  const Vector3 a2 = first->GetPosition();
  StepSeconds(1);
  // An offset added to the current position on each frame, instead of to the carrying point, would
  // push the pair apart and fail here.
  EXPECT_NEAR(glm::length(first->GetPosition() - a2), 0, 1e-4f);
  EXPECT_NEAR(std::abs(first->GetPosition().x - second->GetPosition().x), carried->spacing, 1e-3f);
}

TEST_F(PayoffTest, SideBySideOffsetsAreCentredOnTheCarryingPoint) {
  // The offset is the index less half of the last index, times the spacing. For two rewards that
  // is (0 - 0.5) * 0.6 = -0.3 and (1 - 0.5) * 0.6 = 0.3; the middle one of three gets (1 - 1) *
  // 0.6 = 0.
  EXPECT_EQ(game::CarriedRewards::SideBySideOffset(0, 1, 0.6f), Vector2(0, 0));
  EXPECT_EQ(game::CarriedRewards::SideBySideOffset(0, 2, 0.6f), Vector2(-0.3f, 0));
  EXPECT_EQ(game::CarriedRewards::SideBySideOffset(1, 2, 0.6f), Vector2(0.3f, 0));
  EXPECT_EQ(game::CarriedRewards::SideBySideOffset(1, 3, 0.6f), Vector2(0, 0));
}

TEST_F(PayoffTest, TheWinPanelShowsTheRewardsBroughtHomeAndConfettiBursts) {
  WinBothRewards();
  StepSeconds(8);
  const auto* display = Find("Reward")->GetComponent<game::WinRewardDisplay>();
  ASSERT_TRUE(display);
  ASSERT_TRUE(display->GetGameObject()->IsActiveInHierarchy());
  ASSERT_EQ(display->GetShown(), 2);
  const auto& carried = game::CarriedRewards::Get()->GetCarried();
  // Slots follow the order of the carried list, so slot i must show the very sprite of reward i.
  for (int i = 0; i < 2; ++i) {
    const Image* slot = display->slots[static_cast<size_t>(i)].Get();
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->sprite, carried[static_cast<size_t>(i)]->GetComponent<SpriteRenderer>()->sprite);
    // Popped in by now.
    EXPECT_NEAR(slot->GetTransform()->GetLocalScale().x, 1, 1e-3f);
  }
  const float left = display->slots[0]->GetTransform()->GetLocalPosition().x;
  const float right = display->slots[1]->GetTransform()->GetLocalPosition().x;
  // The first check fixes the distance between the slots, the second their centre: positions of
  // equal size and opposite sign add up to 0.
  EXPECT_NEAR(right - left, display->spacing, 1e-3f);
  EXPECT_NEAR(left + right, 0, 1e-3f);

  const auto* confetti = Find("Confetti")->GetComponent<game::ConfettiBurst>();
  ASSERT_TRUE(confetti);
  EXPECT_TRUE(confetti->IsActiveAndEnabled());
  // Every bit rises first, and later falls below where it flew.
  for (int i = 0; i < confetti->count; ++i) {
    // BitPosition takes the time as an argument, so the flight is sampled at chosen moments,
    // however long the panel has been open.
    EXPECT_GT(confetti->BitPosition(i, 0.25f).y, 0) << i;
    EXPECT_LT(confetti->BitPosition(i, 2.5f).y, confetti->BitPosition(i, 0.5f).y) << i;
  }
}

TEST_F(PayoffTest, ALossTakesTheJoystickAndTheHintOffTheResultView) {
  LoadLevel(3);  // the first four levels show the hint by themselves
  GameObject* ring = Find("Ring");
  GameObject* dashes = Find("DottedLine");
  ASSERT_TRUE(ring && dashes);
  // An object without dashes under it would make the later "not visible" check empty of meaning.
  ASSERT_GT(dashes->GetTransform()->GetChildCount(), 0);
  EXPECT_TRUE(ring->IsActiveInHierarchy());
  EXPECT_TRUE(dashes->IsActiveInHierarchy());

  // Straight up into the cactus, the finger still down when the hit comes.
  const Vector2 start(hand().GetTransform()->GetPosition());
  PressAt(start);
  Vector2 finger = start;
  // The limit of 240 moves keeps the test from hanging if the hit never comes; the loop otherwise
  // ends on the loss.
  for (int i = 0; i < 240 && !hand().isLose; ++i) {
    finger = MoveTowards(finger, {2.15f, -0.55f}, 0.1f);
    MoveTo(finger);
  }
  ASSERT_TRUE(hand().isLose);
  // The view is tidied by the step after the loss, while the finger is still down.
  Step();
  EXPECT_FALSE(ring->IsActiveInHierarchy());
  EXPECT_FALSE(dashes->IsActiveInHierarchy());
  // The hint may be gone from the lookup or merely inactive; either counts as hidden, and the
  // first half guards the pointer.
  EXPECT_FALSE(Find("Hint") && Find("Hint")->IsActiveInHierarchy());
  Release();
  // Neither the release nor the following seconds may bring the ring back.
  StepSeconds(4);
  EXPECT_FALSE(ring->IsActiveInHierarchy());
}

TEST_F(PayoffTest, AHitBurstsAndShakesTheHandThenSettles) {
  LoadLevel(3);
  Transform* picture = hand().hand.Get();
  ASSERT_TRUE(picture);
  // The resting place and scale are taken before the press, since both are disturbed once the hit
  // comes.
  const Vector3 rest = picture->GetLocalPosition();
  GameObject* star = hand().animTay->GetGameObject();
  const float restScale = star->GetTransform()->GetLocalScale().x;

  const Vector2 start(hand().GetTransform()->GetPosition());
  PressAt(start);
  Vector2 finger = start;
  // Waits for the star itself rather than for isLose, so that sampling starts with the burst.
  for (int i = 0; i < 240 && !star->IsActiveInHierarchy(); ++i) {
    finger = MoveTowards(finger, {2.15f, -0.55f}, 0.1f);
    MoveTo(finger);
  }
  ASSERT_TRUE(star->IsActiveInHierarchy());
  float largest = 0, farthest = 0;
  // Swell and shake change from step to step, so the largest value over twenty steps is kept
  // instead of trusting one moment.
  for (int i = 0; i < 20; ++i) {
    Step();
    largest = std::max(largest, star->GetTransform()->GetLocalScale().x / restScale);
    farthest = std::max(farthest, glm::length(picture->GetLocalPosition() - rest));
  }
  EXPECT_GT(largest, 1.2f);
  EXPECT_GT(farthest, 0.03f);
  StepSeconds(1);
  // Both effects must end exactly where they began, or repeated hits would leave the picture
  // shifted or scaled.
  EXPECT_NEAR(star->GetTransform()->GetLocalScale().x, restScale, 1e-4f);
  EXPECT_NEAR(glm::length(picture->GetLocalPosition() - rest), 0, 1e-5f);
}

TEST_F(PayoffTest, TheBurstSwellsPastItsSizeAndTheShakeDiesAway) {
  const float duration = 0.4f, peak = 1.5f;
  EXPECT_LT(game::HitBurst::BurstScale(0, duration, peak), 1);
  // The peak lies at 30% of the duration, 0.12 s of 0.4 s. The scale starts below 1, is back at 1
  // by the end and stays there for any later time, such as 5 s.
  EXPECT_FLOAT_EQ(game::HitBurst::BurstScale(duration * 0.3f, duration, peak), peak);
  EXPECT_FLOAT_EQ(game::HitBurst::BurstScale(duration, duration, peak), 1);
  EXPECT_FLOAT_EQ(game::HitBurst::BurstScale(5, duration, peak), 1);
  EXPECT_GT(glm::length(game::HitBurst::ShakeOffset(0.02f, 0.4f, 0.1f)), 0);
  // With 0.02 s of 0.4 s left, a linear fade keeps 5% of the 0.1 strength, 0.005; the bound of
  // 0.0072 leaves a little room above that.
  EXPECT_LT(glm::length(game::HitBurst::ShakeOffset(0.38f, 0.4f, 0.1f)), 0.1f * 0.06f * 1.2f);
  EXPECT_EQ(game::HitBurst::ShakeOffset(0.4f, 0.4f, 0.1f), Vector2(0, 0));
}

}  // namespace
