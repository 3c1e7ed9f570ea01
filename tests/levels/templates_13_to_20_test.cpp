// Templates 13 to 20 play as they are meant to: each is won along its hint points and lost to
// its first hazard; the gift box has to catch the donut on its way home; the striped crate ends
// the level when the ball is knocked into it but lets the hand pass; the lamp, the screen and
// the cloud open their ways exactly while they show it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/fixed_joystick.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_validator.h"
#include "gameplay/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "template_slice_test.h"

using namespace platform;

namespace {

constexpr int kFirst = 13;
constexpr int kLast = 20;

class Templates13To20Test : public TemplateSliceTest {
 protected:
  Templates13To20Test() : TemplateSliceTest(kFirst, kLast, 3) {}
};

TEST_F(Templates13To20Test, EachIsWonAlongItsHintPointsAndLostToItsFirstHazard) { ExpectEveryTemplatePassesTheBot(); }

struct Route {
  const char* what;
  std::vector<Vector2> points;
  bool won;
};

// The donut only counts twice when the box on the left catches it and comes home with it.
TEST_F(Templates13To20Test, TheGiftBoxHasToCatchTheDonutOnItsWayHome) {
  const Route routes[] = {
      {"hugging the shelf", {{-1.6f, -2.0f}, {-1.75f, -0.3f}, {-1.75f, 0.8f}, {0.3f, 2.3f}}, true},
      {"swinging wide of the shelf", {{-2.0f, -2.4f}, {-1.9f, 0.9f}, {-1.0f, 2.8f}, {0.3f, 2.3f}}, true},
      {"round the right side", {{0.8f, -3.4f}, {2.75f, -3.0f}, {2.75f, 0.9f}, {1.5f, 1.35f}, {0.3f, 2.3f}}, false},
  };
  for (const Route& route : routes) {
    Play(18);
    ASSERT_TRUE(SteerThrough(*this, route.points)) << route.what;
    Release();
    Finish();
    ASSERT_TRUE(hand().isDone) << route.what;
    EXPECT_EQ(Won(), route.won) << route.what;
    EXPECT_EQ(hand().GetCoutWin(), route.won ? 2 : 1) << route.what;
    if (!route.won) {
      EXPECT_EQ(hand().animLose, 0) << route.what;
    }
  }
}

TEST_F(Templates13To20Test, TheBallKnockedIntoTheStripedCrateLosesAsASharpHit) {
  Play(20);
  SteerThrough(*this, {{-1.6f, 0.2f}, {-1.6f, -2.4f}});
  WaitUntil([&] { return hand().isLose; }, 4);
  EXPECT_TRUE(Lost());
  EXPECT_EQ(hand().animLose, 3);
}

TEST_F(Templates13To20Test, TheHandPassesOverTheStripedCrateAndStillDelivers) {
  Play(20);
  ASSERT_TRUE(SteerThrough(*this, {{-2.9f, 0.0f}, {-3.0f, -2.6f}, {-1.6f, -3.7f}}));
  EXPECT_TRUE(hand().joystick->IsEnabled());
  ASSERT_TRUE(SteerOn({{0.7f, -3.4f}}));
  Release();
  ASSERT_TRUE(WaitUntil([&] { return hand().isWin; }, 1));
  const Vector2 wonAt(hand().GetTransform()->GetPosition());
  Finish();
  EXPECT_TRUE(Won());
  // The hand stays where it won; the claw brings the present to it.
  EXPECT_LT(glm::length(Vector2(hand().GetTransform()->GetPosition()) - wonAt), 0.05f);
  EXPECT_LT(glm::length(Vector2(LevelObject("Gift")->GetTransform()->GetPosition()) - wonAt), 0.05f);
}

TEST_F(Templates13To20Test, TimedPropsOpenTheirWaysExactlyWhileTheyShowIt) {
  ExpectTimedWaysOpenExactlyWhileShown(
      {
          {"the gap by the lamp",
           16,
           {{1.05f, -1.2f}},
           {{1.05f, 0.6f}, {0.45f, 1.5f}, {-0.2f, 2.4f}, {0.0f, 2.6f}},
           [] { return !LevelObject("Lamp/Glow")->IsActiveSelf(); },
           1},
          {"the gap by the screen",
           17,
           {{-0.1f, -2.3f}},
           {{-0.1f, 1.6f}, {-0.2f, 2.6f}},
           [] { return !LevelObject("Static")->IsActiveSelf(); },
           2},
          {"into the cloud",
           19,
           {{-2.7f, -2.0f}, {-2.7f, 0.4f}, {-1.2f, 1.5f}},
           {{0.0f, 1.7f}},
           [] { return LevelObject("Smoke")->GetTag() == game::tags::kWin; },
           1},
      },
      6);
}

}  // namespace
