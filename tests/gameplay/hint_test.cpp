// The hint: the hand's path tween and its length, the dots and dashes of a segment, and the
// first tap ending it.
#include <gtest/gtest.h>

#include "data/data_controller.h"
#include "game_fixture.h"
#include "gameplay/dotted_line_demo.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/dotted_line.h"
#include "platform/tween/tweens.h"

using namespace platform;

namespace {

// The tests load a level through the fixture and then either look at the hint it brought up or put
// a known route in its place. Replacing a route takes a fixed order: hide the hint, kill the tween
// under kTweenId, fill ArrayHintPoints, then show the hint again, because showing it is what
// builds the path from the points. Time moves on only through Step and StepSeconds, so the hand's
// place can be worked out from the route's length.
class HintTest : public GameTest {
 protected:
  GameObject* Point(Vector2 p) {
    GameObject* go = GameObject::Create("point", level().GetTransform());
    go->GetTransform()->SetPosition({p.x, p.y, 0});
    return go;
  }
};

TEST_F(HintTest, TheFirstFourLevelsShowTheHintByThemselves) {
  // Positions count from zero, so 0 and 3 are the two ends of the first four levels, and 4 below
  // is the first one past them.
  for (int position : {0, 3}) {
    LoadLevel(position);
    EXPECT_TRUE(screen().hint->IsActiveSelf()) << position;
  }
  game::DataController::Get()->maxLevel = 10;
  LoadLevel(4);
  EXPECT_FALSE(screen().hint->IsActiveSelf());
}

TEST_F(HintTest, TheHintHandTakesPointThreeSecondsPerUnitAndLoops) {
  LoadLevel(0);
  screen().hint->SetActive(false);
  // Clears whatever the loaded level's own hint started under this id, so that IsTweening below
  // speaks for the new route.
  Tweens::KillById(game::DottedLineDemo::kTweenId);
  level().ArrayHintPoints = {Ref<GameObject>(Point({0, 0})), Ref<GameObject>(Point({2, 0})),
                             Ref<GameObject>(Point({2, 3}))};
  auto* demo = screen().hint->GetComponent<game::DottedLineDemo>();
  screen().hint->SetActive(true);
  ASSERT_EQ(demo->GetPath().size(), 3u);
  Step();
  EXPECT_TRUE(Tweens::IsTweening(game::DottedLineDemo::kTweenId));
  // Five units of path at 0.3 s a unit: after 1.5 s the loop starts again near the first point.
  Transform* hintHand = screen().hint->GetTransform()->Find("HintHand");
  // At a steady pace 1.45 s covers about 4.8 units: the first leg of 2, then 2.8 up the second,
  // which puts y within 0.3 of the last point.
  StepSeconds(1.45f);
  EXPECT_NEAR(hintHand->GetPosition().y, 3, 0.3f);
  // A loop that ran backwards would still be high on the second leg here; a restart puts the hand
  // on the first leg, where y is 0.
  StepSeconds(0.1f);
  EXPECT_LT(hintHand->GetPosition().y, 0.6f);
}

TEST_F(HintTest, ASegmentGetsDotsForOneStepAndDashesThatStay) {
  LoadLevel(0);
  DottedLine* drawer = DottedLine::Instance();
  ASSERT_TRUE(drawer);
  drawer->delta = 0.5f;
  // The drawer may already hold dashes of the level's own hint, so the new ones are counted and
  // indexed from here.
  const size_t dashesBefore = drawer->GetDashes().size();
  drawer->DrawDottedLine({0, 0}, {2, 0}, 0);
  ASSERT_EQ(drawer->GetPositions().size(), 4u);  // at 0, 0.5, 1 and 1.5
  EXPECT_FLOAT_EQ(drawer->GetPositions()[3].x, 1.5f);
  EXPECT_EQ(drawer->GetDots().size(), 4u);
  // The four dots pair up into dashes, 0 to 0.5 and 1 to 1.5, with a gap between them.
  ASSERT_EQ(drawer->GetDashes().size(), dashesBefore + 2);
  EXPECT_FLOAT_EQ(drawer->GetDashes()[dashesBefore].end.x, 0.5f);
  EXPECT_FLOAT_EQ(drawer->GetDashes()[dashesBefore + 1].start.x, 1.0f);
  StepSeconds(0.05f);  // a physics step clears the dots
  EXPECT_TRUE(drawer->GetPositions().empty());
  EXPECT_EQ(drawer->GetDashes().size(), dashesBefore + 2);
}

TEST_F(HintTest, AOnePointHintStandsOnItsPoint) {
  LoadLevel(0);
  screen().hint->SetActive(false);
  Tweens::KillById(game::DottedLineDemo::kTweenId);
  // A single point makes a path of no length and so no travel time; the hand must reach the point
  // all the same.
  level().ArrayHintPoints = {Ref<GameObject>(Point({1, 1}))};
  screen().hint->SetActive(true);
  Step(20);
  Transform* hintHand = screen().hint->GetTransform()->Find("HintHand");
  EXPECT_NEAR(hintHand->GetPosition().x, 1, 1e-3);
  EXPECT_NEAR(hintHand->GetPosition().y, 1, 1e-3);
}

TEST_F(HintTest, TheFirstTapStopsEveryHintTweenAndHidesTheHint) {
  LoadLevel(0);
  Step();
  // Without a running tween here, the check after the press would pass without proving anything.
  ASSERT_TRUE(Tweens::IsTweening(game::DottedLineDemo::kTweenId));
  PressAt({0, 0});
  EXPECT_FALSE(Tweens::IsTweening(game::DottedLineDemo::kTweenId));
  EXPECT_FALSE(screen().hint->IsActiveSelf());
}

}  // namespace
