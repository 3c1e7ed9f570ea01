// What the hand's contacts decide: goal zones entered and left, hazards of each kind, hazards
// after a win, the wrapped-obstacle outline rule and the holders' message.
#include <gtest/gtest.h>

#include "bases/observer.h"
#include "game_fixture.h"
#include "gameplay/box_detected_wrap.h"
#include "gameplay/fake_double_win.h"
#include "gameplay/fixed_joystick.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/tags.h"
#include "gameplay/wrapped_obstacle.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "platform/rope/rope.h"
#include "platform/rope/rope_renderer.h"

using namespace platform;
using game::HandControl;
namespace tags = game::tags;

namespace {

class ContactsTest : public GameTest {
 protected:
  // Resolves the name below the level's root and dereferences the transform at once, so the object
  // must exist in the level just loaded. Only the collider itself can come back null, which
  // callers can test.
  Collider* Find(const std::string& name) {
    GameObject* go = level().GetTransform()->Find(name)->GetGameObject();
    return go->GetComponent<Collider>();
  }
};

// The goal's effect lasts only while the hand is inside: the rope is red and `isWinZone` set
// there, and both are undone on the way out, so a later release finds nothing to win.
TEST_F(ContactsTest, LeavingAGoalBeforeLettingGoRestoresTheRopeColourAndDoesNotWin) {
  LoadLevel(0);
  ASSERT_TRUE(SteerThrough(*this, {{-1.0f, 1.6f}}));
  EXPECT_TRUE(hand().isWinZone);
  EXPECT_EQ(hand().ropeLite->material->color, hand().colorRed);
  // This second call presses again at the hand's present position, so the finger's displacement is
  // measured afresh from inside the goal.
  ASSERT_TRUE(SteerThrough(*this, {{-1.0f, -1.5f}}));
  EXPECT_FALSE(hand().isWinZone);
  EXPECT_EQ(hand().ropeLite->material->color, hand().colorHand);
  Release();
  // Ten frames leave room for a win that would only show up some frames after the release.
  Step(10);
  EXPECT_FALSE(hand().isWin);
}

// One row ties a catalogue position to the name of a hazard in that level and to the number
// expected both from its tag and in `animLose`.
struct HazardCase {
  int position;
  const char* hazard;
  int kind;
};

class HazardKindTest : public ContactsTest, public ::testing::WithParamInterface<HazardCase> {};

// A hazard contact turns steering off at once and loses the level one second later.
TEST_P(HazardKindTest, TouchingAHazardLosesAfterOneSecondWithItsKind) {
  const HazardCase& c = GetParam();
  LoadLevel(c.position);
  Collider* hazard = Find(c.hazard);
  ASSERT_TRUE(hazard);
  ASSERT_EQ(tags::HazardKind(hazard->GetTag()), c.kind);
  // The contact is delivered by a direct call, so the outcome doesn't depend on steering the hand
  // into the collider.
  hand().OnTriggerEnter(hazard);
  EXPECT_EQ(hand().animLose, c.kind);
  EXPECT_FALSE(hand().joystick->IsEnabled());
  // The delay is bounded from both sides: 0.9 s must still be too early, and 0.9 + 0.2 = 1.1 s
  // must be past it. The 0.1 s margins absorb the rounding to whole frames.
  StepSeconds(0.9f);
  EXPECT_FALSE(hand().isLose);
  StepSeconds(0.2f);
  EXPECT_TRUE(hand().isLose);
  EXPECT_TRUE(hand().isDone);
}

// The fixture's default catalogue holds templates 1 to 4, so positions 1, 2 and 3 load templates
// 2, 3 and 4, where these hazards are found by name.
INSTANTIATE_TEST_SUITE_P(Kinds, HazardKindTest,
                         ::testing::Values(HazardCase{1, "Flame", 1}, HazardCase{2, "Spark", 2},
                                           HazardCase{3, "Cactus", 3}));

TEST_F(ContactsTest, AHazardAfterTheWinIsIgnored) {
  LoadLevel(1);
  // Setting the flag directly stands for a finished win without playing one; `animLose` staying 0
  // then shows that the contact was dropped at once.
  hand().isWin = true;
  hand().OnTriggerEnter(Find("Flame"));
  EXPECT_EQ(hand().animLose, 0);
  // Longer than the one-second delay of a hit, so a loss merely scheduled by the contact would be
  // caught too.
  StepSeconds(1.5f);
  EXPECT_FALSE(hand().isLose);
}

TEST_F(ContactsTest, ASecondContactStartsNoSecondHit) {
  LoadLevel(1);
  hand().OnTriggerEnter(Find("Flame"));
  hand().OnTriggerStay(Find("Flame"));  // steering is off now
  StepSeconds(1.2f);
  EXPECT_TRUE(hand().isLose);
  EXPECT_EQ(hand().animLose, 1);
}

// The rope lights up what it holds: the first piece on an obstacle registers it, a second one
// does not, and when the first goes the obstacle is plain again even though the second remains.
TEST_F(ContactsTest, WrappedObstaclesShowTheWrappedOutlineUntilTheirPieceGoes) {
  LoadLevel(1);
  GameObject* crate = level().GetTransform()->Find("Crate")->GetGameObject();
  auto* wrap = crate->GetComponent<game::BoxDetectedWrap>();
  ASSERT_EQ(crate->GetTag(), tags::kBoxNormal);
  Rope* rope = hand()._ropeEntity.Get();
  GameObject* first = GameObject::Create("piece1");
  GameObject* second = GameObject::Create("piece2");
  // Raising the rope's event by hand with bare objects as pieces tests the bookkeeping without any
  // real wrapping.
  rope->pieceWrapped.Invoke(first, crate);
  EXPECT_EQ(crate->GetTag(), tags::kBoxWrapped);
  EXPECT_EQ(wrap->mySprite->material, level().mats[1]);
  rope->pieceWrapped.Invoke(second, crate);
  // No component on the second piece means it was never registered, so the obstacle's state hangs
  // on the first piece alone.
  EXPECT_EQ(second->GetComponent<game::WrappedObstacle>(), nullptr);
  Destroy(first);
  // The frame lets the destruction and the reaction to it run before the tag and material are
  // read.
  Step();
  EXPECT_EQ(crate->GetTag(), tags::kBoxNormal);
  EXPECT_EQ(wrap->mySprite->material, level().mats[0]);
}

TEST_F(ContactsTest, TheRealRopeRegistersTheCrateItWrapsAround) {
  LoadLevel(1);
  GameObject* crate = level().GetTransform()->Find("Crate")->GetGameObject();
  // The route goes low on the left, straight up, then right and over, so the rope has to bend on
  // its way to the hand instead of running straight.
  ASSERT_TRUE(SteerThrough(*this, {{-1.9f, -2.0f}, {-1.9f, 0.9f}, {0.2f, 2.2f}}));
  EXPECT_EQ(crate->GetTag(), tags::kBoxWrapped);
}

TEST_F(ContactsTest, TheHoldersMessageStopsEveryHolderButTheOneNamed) {
  LoadLevel(0);
  auto* one = GameObject::Create("holder1")->AddComponent<game::FakeDoubleWin>();
  one->id = 1;
  auto* three = GameObject::Create("holder3")->AddComponent<game::FakeDoubleWin>();
  three->id = 3;
  // The payload 3 is compared with each holder's `id`: holder 1 differs and reports `IsReturn`,
  // holder 3 matches and does not.
  game::Observer::Instance()->Notify(game::FakeDoubleWin::winDouble, 3);
  EXPECT_TRUE(one->IsReturn());
  EXPECT_FALSE(three->IsReturn());
  // A holder switched off stops listening: removing it by a fresh, equal handler worked.
  one->GetGameObject()->SetActive(false);
  // Two holders were listening, so one callback left means that exactly the disabled one was taken
  // out.
  EXPECT_EQ(game::Observer::Instance()->dictObserver[game::FakeDoubleWin::winDouble].size(), 1u);
}

// Callbacks must compare by the object and method they are bound to. If they compared by identity,
// the second add would give two entries and the removal would find nothing.
TEST(ObserverTest, AnEqualCallbackIsKeptOnceAndRemovedByAFreshCopy) {
  Engine engine;
  game::Observer* observer = game::Observer::Instance();
  auto* holder = GameObject::Create("holder")->AddComponent<game::FakeDoubleWin>();
  // Each call of this lambda binds a new callback, so no two calls below pass the same instance.
  const auto handler = [holder] { return game::Observer::Callback::Bind<&game::FakeDoubleWin::offObject>(holder); };
  observer->AddObserver("topic", handler());
  observer->AddObserver("topic", handler());
  EXPECT_EQ(observer->CreateListObserverForTopic("topic").size(), 1u);
  observer->RemoveObserver("topic", handler());
  EXPECT_TRUE(observer->CreateListObserverForTopic("topic").empty());
  // Removing the last callback empties the topic's list but leaves its key in the dictionary.
  EXPECT_TRUE(observer->dictObserver.count("topic"));
}

}  // namespace
