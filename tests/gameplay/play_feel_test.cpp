// How the level feels in the hand: a quick swipe round a hazard is followed the way it was
// drawn, the rope goes round the hazards the hand went round, the joystick's knob shows the
// finger's way, and every hint route wins when dragged at a human pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game_fixture.h"
#include "gameplay/fixed_joystick.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_validator.h"
#include "gameplay/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/rope/rope.h"
#include "platform/ui/rect_transform.h"

using platform::Vector2;

namespace {

constexpr float kFrame = 1.0f / 60;

class PlayFeelTest : public GameTest {
 public:
  /// Drags from a press on the hand through `waypoints` at `speed` world units a second (one
  /// pointer move a frame), then holds still for `hold` seconds; returns the hand's closest
  /// approach to `watch` on the way.
  float Drag(const std::vector<Vector2>& waypoints, float speed, float hold, Vector2 watch = {1e6f, 1e6f}) {
    Vector2 finger(hand().GetTransform()->GetPosition());
    PressAt(finger);
    float closest = 1e9f;
    auto look = [&] {
      closest = std::min(closest, glm::length(Vector2(hand().GetTransform()->GetPosition()) - watch));
    };
    for (const Vector2& target : waypoints) {
      while (!platform::Approximately(finger, target) && !hand().isLose) {
        finger = platform::MoveTowards(finger, target, speed * kFrame);
        MoveTo(finger);
        look();
      }
    }
    for (int frame = 0; frame < hold * 60; ++frame) {
      Step();
      look();
    }
    return closest;
  }

  /// Lets go and plays until the end panel has settled; true when the level was won.
  bool FinishWon() {
    Release();
    for (int frame = 0; frame < 20 * 60 && !screen().IsPanelSettled(); ++frame) Step();
    return screen().IsPanelSettled() && game::GameController::IsWon(hand().isWin, hand().count);
  }

  std::vector<Vector2> HintRoute() {
    std::vector<Vector2> route;
    for (const auto& point : level().ArrayHintPoints) route.emplace_back(point->GetTransform()->GetPosition());
    return route;
  }
};

// The bathroom's socket, gone round by a quick swipe (30 world units a second: 4,500 pixels a
// second across a 1080-wide phone). The hand, at its own 15 units a second, runs through the
// way the finger drew and keeps clear of the socket, and the teddy comes home.
TEST_F(PlayFeelTest, AFastSwipeRoundAHazardIsFollowedTheWayItWasDrawnAndWins) {
  PlayTemplates(6, 6);
  LoadLevel(0, 40);
  const Vector2 socket(LevelObject("Socket")->GetTransform()->GetPosition());
  // Close round the socket's left side and up to the teddy.
  const std::vector<Vector2> route = {socket + Vector2(-1.1f, -1.0f), socket + Vector2(-1.1f, 1.1f), {-0.2f, 2.3f}};
  const float closest = Drag(route, 30, 0.6f, socket);
  EXPECT_FALSE(hand().isLose) << "the hand cut the corner into the socket";
  EXPECT_GT(closest, 0.6f + 0.3f) << "socket half-size plus the hand's radius";
  EXPECT_LT(hand().GetTrail().size(), 2u) << "caught up with the finger";
  EXPECT_TRUE(FinishWon());
}

// A way drawn through a wall cannot be followed: the hand, stopped by the wall, gives up the
// part behind it and goes straight for the finger again instead of hanging at the wall.
TEST_F(PlayFeelTest, AWayDrawnThroughAWallDoesNotHoldTheHandBack) {
  LoadLevel(0, 40);
  const Vector2 start(hand().GetTransform()->GetPosition());
  Drag({start + Vector2(-6, 0), start + Vector2(-6, 2), start + Vector2(-1, 2)}, 30, 0.8f);
  const Vector2 at(hand().GetTransform()->GetPosition());
  EXPECT_NEAR(at.x, start.x - 1, 0.1f);
  EXPECT_NEAR(at.y, start.y + 2, 0.1f);
}

// The rope goes round the socket the hand went round (the socket has a shape only the rope
// feels); without that shape the rope would be drawn straight across it.
TEST_F(PlayFeelTest, TheRopeGoesRoundAHazardTheHandWentRound) {
  EXPECT_TRUE(platform::Physics2D::GetIgnoreLayerCollision(game::tags::kRopeOnlyLayer, game::tags::kHandLayer));
  const std::vector<Vector2> round = {{1.3f, -2.6f}, {1.3f, -0.2f}, {0.6f, 0.4f}};
  PlayTemplates(6, 6);
  LoadLevel(0, 40);
  ASSERT_TRUE(SteerThrough(*this, round));
  EXPECT_FALSE(hand().isLose);
  EXPECT_EQ(game::LevelValidator::HazardOnRope(), nullptr);
  const std::vector<platform::GameObject*> held = hand()._ropeEntity->GetWrapObjects();
  EXPECT_NE(std::find(held.begin(), held.end(), LevelObject("Socket/RopeShape")), held.end());

  LoadLevel(0, 40);
  LevelObject("Socket/RopeShape")->SetActive(false);
  ASSERT_TRUE(SteerThrough(*this, round));
  const platform::Collider* crossed = game::LevelValidator::HazardOnRope();
  ASSERT_NE(crossed, nullptr);
  EXPECT_EQ(crossed->GetGameObject()->GetName(), "Socket");
}

// The knob follows the finger's own way from the press, as far as the ring's edge, while the
// steering input stays the finger's world displacement over a tenth of the ring's width.
TEST_F(PlayFeelTest, TheKnobFollowsTheFingerToTheRingsEdge) {
  LoadLevel(0, 40);
  game::FixedJoystick* stick = game::FixedJoystick::Get();
  ASSERT_NE(stick, nullptr);
  const Vector2 press(hand().GetTransform()->GetPosition());
  PressAt(press);
  MoveTo(press + Vector2(0.1f, 0));
  const Vector2 small = stick->handle->GetAnchoredPosition();
  MoveTo(press + Vector2(0.2f, 0));
  const Vector2 twice = stick->handle->GetAnchoredPosition();
  EXPECT_GT(small.x, 5.0f) << "visibly off centre";
  EXPECT_NEAR(small.y, 0, 1e-3f);
  EXPECT_NEAR(twice.x, 2 * small.x, 0.05f * small.x);
  const float width = stick->BackgroundWidth();
  EXPECT_NEAR(stick->inputVector.x, stick->direction.x / (width / 10), 1e-5f);

  MoveTo(press + Vector2(-3, 3));  // far beyond the ring, up and to the left
  const Vector2 far = stick->handle->GetAnchoredPosition();
  const float reach = 0.5f * (width - stick->handle->GetSizeDelta().x);
  EXPECT_NEAR(glm::length(far), reach, 1e-3f);
  EXPECT_NEAR(far.x, -far.y, 1e-3f);
  Release();
  EXPECT_EQ(stick->handle->GetAnchoredPosition(), Vector2(0, 0));
}

// The attic's cloud is a goal only part of the time. Dragged along its hint at a human pace,
// the level wins whether the player starts at once or looks at it for a while first.
TEST_F(PlayFeelTest, TheAtticsHintWinsAtAHumanPaceWhenStartedEarlyOrLate) {
  PlayTemplates(19, 19);
  for (float pause : {0.0f, 0.7f, 1.5f, 2.5f}) {
    LoadLevel(0, 3);
    StepSeconds(pause);
    const std::vector<Vector2> route = HintRoute();
    Drag(std::vector<Vector2>(route.begin() + 1, route.end()), 6, 0.3f);
    EXPECT_FALSE(hand().isLose) << "after a pause of " << pause << " s";
    EXPECT_TRUE(FinishWon()) << "after a pause of " << pause << " s";
  }
}

// The four tutorial levels, played by the bot at its human pace: each wins along its hint with
// a rope that crosses no hazard, and loses to its first hazard.
TEST_F(PlayFeelTest, TheTutorialLevelsWinAtAHumanPaceWithTheRopeClearOfHazards) {
  game::LevelValidator bot(engine());
  EXPECT_LE(bot.fingerSpeed, 8.0f) << "no faster than a brisk human drag";
  for (int position = 0; position < 4; ++position) {
    const game::LevelValidator::Result result = bot.ValidatePosition(position);
    EXPECT_TRUE(result.ok) << result.line;
  }
}

}  // namespace
