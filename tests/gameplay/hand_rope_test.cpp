// The hand on its rope: the length bands, the reset at the limit, steering by the finger's
// displacement, and letting go outside a goal.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "gameplay/fixed_joystick.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/rope/rope.h"
#include "platform/rope/rope_renderer.h"

using game::HandControl;
using Band = game::HandControl::RopeBand;
using platform::Vector2;

namespace {

struct BandCase {
  int pieces;
  int maxPiece;
  bool inWinZone;
  Band band;
};

TEST(RopeBandTest, WarningFromSeventyResetAtTheLimitButNotBeforeAHundredOutsideGoals) {
  const BandCase cases[] = {
      {0, 120, false, Band::Normal},   {69, 120, false, Band::Normal},   {70, 120, false, Band::Warning},
      {99, 120, false, Band::Warning}, {100, 120, false, Band::Warning}, {119, 120, false, Band::Warning},
      {120, 120, false, Band::Reset},  {150, 120, false, Band::Reset},   {85, 80, false, Band::Warning},
      {99, 80, false, Band::Warning},  {100, 80, false, Band::Reset},    {30, 120, true, Band::Keep},
      {119, 120, true, Band::Keep},    {120, 120, true, Band::Reset},    {85, 80, true, Band::Reset},
  };
  for (const BandCase& c : cases) {
    EXPECT_EQ(HandControl::ClassifyRope(c.pieces, c.maxPiece, c.inWinZone), c.band)
        << c.pieces << " pieces, max " << c.maxPiece << (c.inWinZone ? ", in a goal" : "");
  }
}

class HandTest : public GameTest {};

TEST_F(HandTest, TheFingersDisplacementIsAddedToWhereTheHandWasAtThePress) {
  LoadLevel(0);
  const Vector2 start(hand().GetTransform()->GetPosition());
  PressAt(start + Vector2(0.5f, 0.5f));  // pressing away from the hand does not move it
  Step(10);
  EXPECT_LT(glm::length(Vector2(hand().GetTransform()->GetPosition()) - start), 1e-3f);
  MoveTo(start + Vector2(3.5f, 0.5f));  // three units to the right of the press
  Step(3);
  // At most 15 units a second: three frames of about 0.05 s cannot cover three units.
  const float moved = hand().GetTransform()->GetPosition().x - start.x;
  EXPECT_GT(moved, 0.1f);
  EXPECT_LE(moved, 15 * 4 / 60.0f + 1e-3f);
  StepSeconds(0.5f);
  EXPECT_NEAR(hand().GetTransform()->GetPosition().x, start.x + 3, 0.05f);
  EXPECT_NEAR(hand().GetTransform()->GetPosition().y, start.y, 0.05f);
}

TEST_F(HandTest, LettingGoOutsideAGoalKeepsTheRopeAndPlayGoesOn) {
  LoadLevel(0);
  ASSERT_TRUE(SteerThrough(*this, {{-1.5f, -1.0f}}));
  Release();
  Step(20);
  EXPECT_FALSE(hand().isWin);
  EXPECT_GT(level().GetLstPiece(), 0);
  EXPECT_TRUE(hand().joystick->IsEnabled());
  ASSERT_TRUE(SteerThrough(*this, {{-1.0f, 1.6f}}));  // and on to the goal
  Release();
  Step(5);
  EXPECT_TRUE(hand().isWin);
}

TEST_F(HandTest, AtTheLimitTheRopeIsThrownAwayAndTheHandStartsAgain) {
  LoadLevel(0);
  hand()._ropeEntity->pieceLength = 0.05f;  // 120 pieces are six units of rope
  const Vector2 start(hand().GetTransform()->GetPosition());
  platform::LogCapture log;
  PressAt(start);
  MoveTo({-3.0f, 1.5f});  // about 6.2 units away
  bool wentFar = false, cameBack = false;
  for (int frame = 0; frame < 120 && !cameBack; ++frame) {
    Step();
    const float d = glm::length(Vector2(hand().GetTransform()->GetPosition()) - start);
    wentFar = wentFar || d > 4;
    cameBack = wentFar && d < 0.5f;
  }
  EXPECT_TRUE(cameBack);
  EXPECT_TRUE(log.Contains("rope reset at 12"));
  // The player sees it happen: the old rope snaps back into the reel and the hand pops in.
  EXPECT_TRUE(hand().ropeLite->IsSnappingBack());
  EXPECT_LT(hand().hand->GetLocalScale().x, 0.99f);
  Release();  // before the hand runs out to the finger and past the limit again
  StepSeconds(0.5f);
  EXPECT_FALSE(hand().ropeLite->IsSnappingBack());
  EXPECT_NEAR(hand().hand->GetLocalScale().x, 1.0f, 1e-4f);
}

TEST_F(HandTest, TheRopeTurnsRedWhenLong) {
  LoadLevel(0);
  hand()._ropeEntity->pieceLength = 0.05f;
  ASSERT_TRUE(SteerThrough(*this, {{0.0f, -0.2f}}));  // 3.6 units: 72 pieces, not in a goal
  EXPECT_GE(level().GetLstPiece(), 70);
  EXPECT_EQ(hand().ropeLite->material->color, platform::Color(1, 0, 0, 1));
}

}  // namespace
