// Trigger overlaps: the enter / stay / exit sequence, the layer matrix, triggers switched at run
// time, and the exits that come with deactivation and destruction.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/physics2d.h"

using namespace platform;
using physics_testing::ContactJournal;
using physics_testing::PhysicsTest;
using Journal = std::vector<std::string>;

namespace {

// Drives colliders through overlaps and compares the callbacks they send with an exact, ordered
// journal. Tests build a scene with the fixture's Box and Circle, attach a recorder with Listen,
// advance physics with FixedStep and read the entries with TakeJournal, each spelled listener,
// event, other object. Reading also empties the journal, so tests that look at a later event first
// take and drop the entries of their setup steps. Where TakeJournal follows a change with no
// FixedStep between them, the callback must come from the change itself and not from the next
// step.
class TriggerTest : public PhysicsTest {};

// A 0.5-wide trigger carried on a kinematic body across a 1-wide box in half-unit moves overlaps
// it at x = -0.5, 0 and 0.5 only.
TEST_F(TriggerTest, AMovingTriggerEntersStaysEveryStepAndExitsOnce) {
  GameObject* wall = Box("Wall", {0, 0});
  GameObject* hand = Box("Hand", {-2, 0}, {0.5f, 0.5f}, true);
  auto* body = hand->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  Listen(wall);
  Listen(hand);

  // Half widths add up to 0.5 + 0.25 = 0.75. Step 2 leaves the hand at x = -1, still clear; steps
  // 3, 4 and 5 put it at -0.5, 0 and 0.5; step 6 at x = 1 is clear again, which is where the
  // single exit belongs.
  Journal perStep;
  for (int step = 1; step <= 8; ++step) {
    body->MovePosition({-2 + 0.5f * static_cast<float>(step), 0});
    FixedStep();
    // The step number in front of each entry pins down when an event came, so an enter or exit one
    // step late fails even if the sequence is right.
    for (const std::string& e : TakeJournal()) perStep.push_back(std::to_string(step) + " " + e);
  }
  EXPECT_EQ(perStep, (Journal{"3 Wall:Enter:Hand", "3 Hand:Enter:Wall", "4 Wall:Stay:Hand", "4 Hand:Stay:Wall",
                              "5 Wall:Stay:Hand", "5 Hand:Stay:Wall", "6 Wall:Exit:Hand", "6 Hand:Exit:Wall"}));
  EXPECT_FLOAT_EQ(hand->GetTransform()->GetPosition().x, 2.0f);
}

TEST_F(TriggerTest, StaticTriggersFollowTheirTransformsAndSolidsNeverMeetSolids) {
  GameObject* zone = Box("Zone", {5, 0}, {1, 1}, true);
  GameObject* crate = Box("Crate", {0, 0});
  // Half a unit above the crate, so these two solids overlap from the start.
  Box("Other", {0, 0.5f});
  Listen(zone);
  Listen(crate);
  FixedStep();
  EXPECT_TRUE(TakeJournal().empty()) << "two static solids overlap without telling anyone";

  // The zone has no body, so moving its transform is the only way the next step can learn of it.
  // Its centre is 0.6 below the crate's, within reach, but 1.1 below that of "Other", just over
  // the 1 at which they would touch, so a single pair is expected.
  zone->GetTransform()->SetPosition({0.2f, -0.6f, 0});
  FixedStep();
  EXPECT_EQ(TakeJournal(), (Journal{"Zone:Enter:Crate", "Crate:Enter:Zone"}));
}

// One row of the matrix test: the layers of the two objects, the pair to ignore beforehand, and
// whether they should still meet.
struct LayerCase {
  const char* name;
  int handLayer;
  int zoneLayer;
  int ignoreA;  // -1: ignore nothing
  // Read only when ignoreA is not negative.
  int ignoreB;
  bool meets;
};

class TriggerLayerTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TriggerLayerTest, TheCollisionMatrixDecidesWhetherTriggersMeet) {
  const LayerCase& c = GetParam();
  if (c.ignoreA >= 0) Physics2D::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
  // Only the hand listens, so a meeting leaves one entry and not two, which is the count checked
  // below.
  Listen(Box("Hand", {0, 0}, {0.5f, 0.5f}, false, c.handLayer));
  Box("Zone", {0, 0}, {1, 1}, true, c.zoneLayer);
  FixedStep();
  EXPECT_EQ(TakeJournal().size(), c.meets ? 1u : 0u);
  // Asks with the hand's layer first even in the row that ignored 9 with 8, so the matrix has to
  // answer alike for both orders.
  EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.handLayer, c.zoneLayer), !c.meets);
}

INSTANTIATE_TEST_SUITE_P(Matrix, TriggerLayerTest,
                         ::testing::Values(LayerCase{"SameLayer", 0, 0, -1, -1, true},
                                           LayerCase{"OtherPairIgnored", 8, 9, 8, 10, true},
                                           LayerCase{"PairIgnored", 8, 9, 8, 9, false},
                                           LayerCase{"PairIgnoredEitherWayRound", 8, 9, 9, 8, false},
                                           LayerCase{"LayerWithItself", 15, 15, 15, 15, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TriggerTest, IgnoringLayersWhileOverlappingEndsTheOverlapAndRestoringBeginsItAgain) {
  Listen(Box("Hand", {0, 0}, {0.5f, 0.5f}, false, 3));
  Box("Zone", {0, 0}, {1, 1}, true, 4);
  FixedStep();
  // The objects stay put throughout; only the matrix changes between steps. The second step must
  // therefore notice the ignored pair and send an exit where a stay would otherwise be due.
  Physics2D::IgnoreLayerCollision(3, 4, true);
  FixedStep();
  Physics2D::IgnoreLayerCollision(3, 4, false);
  FixedStep();
  EXPECT_EQ(TakeJournal(), (Journal{"Hand:Enter:Zone", "Hand:Exit:Zone", "Hand:Enter:Zone"}));
}

TEST_F(TriggerTest, SwitchingIsTriggerEndsOverlapsAtOnceOnBothSidesAndTheyBeginAgainNextStep) {
  GameObject* hand = Box("Hand", {0, 0}, {0.5f, 0.5f});
  GameObject* zone = Box("Zone", {0, 0}, {1, 1}, true);
  Listen(hand);
  Listen(zone);
  FixedStep();
  TakeJournal();

  // Both exits are read before another step runs, so SetIsTrigger has to end the overlap itself.
  hand->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  EXPECT_EQ(TakeJournal(), (Journal{"Zone:Exit:Hand", "Hand:Exit:Zone"}));
  FixedStep();
  // Both colliders are triggers by now, and two triggers still meet.
  EXPECT_EQ(TakeJournal(), (Journal{"Zone:Enter:Hand", "Hand:Enter:Zone"}));

  // The zone turned solid: two static solids no longer meet at all.
  hand->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
  // Drops whatever the two switches sent, so the empty journal below speaks for the following step
  // alone.
  TakeJournal();
  FixedStep();
  EXPECT_TRUE(TakeJournal().empty());
}

// The wall's near face is at x = 0.5, so a circle of radius 0.25 should come to rest near x =
// 0.25. The limit of 0.3 leaves a little slack for the solver.
TEST_F(TriggerTest, ASolidHandSwitchedToTriggerWhilePressedOnAWallOverlapsIt) {
  Physics2D::SetGravity({0, 0});
  GameObject* wall = Box("Wall", {1, 0}, {1, 4});
  GameObject* hand = Circle("Hand", {-1, 0}, 0.25f);
  auto* body = hand->AddComponent<Rigidbody2D>();
  Listen(hand);
  for (int i = 0; i < 30; ++i) {
    // The target is set from the position actually reached, so once the hand is stopped every step
    // presses it 0.2 into the wall again. Unhindered, 30 steps would carry it 6 units, far past
    // the wall.
    body->MovePosition({hand->GetTransform()->GetPosition().x + 0.2f, 0});
    FixedStep();
  }
  EXPECT_LT(hand->GetTransform()->GetPosition().x, 0.5f - 0.2f) << "the wall stopped the hand";
  // Thirty steps of pressing give one hit, not one for each step.
  EXPECT_EQ(TakeJournal(), (Journal{"Hand:Hit:Wall"}));

  hand->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
  // Aims at the wall's centre in one move, which a solid hand could not reach.
  body->MovePosition({1, 0});
  FixedStep();
  EXPECT_EQ(TakeJournal(), (Journal{"Hand:Enter:Wall"}));
  EXPECT_NEAR(hand->GetTransform()->GetPosition().x, 1.0f, 1e-4f) << "a trigger is not pushed";
  (void)wall;
}

TEST_F(TriggerTest, DeactivatingEndsOverlapsForTheOtherSideOnlyAndReactivatingBeginsThemAgain) {
  GameObject* hand = Box("Hand", {0, 0}, {0.5f, 0.5f});
  GameObject* zone = Box("Zone", {0, 0}, {1, 1}, true);
  Listen(hand);
  Listen(zone);
  FixedStep();
  TakeJournal();

  // The hand's own listener goes inactive with its object, so only the zone hears of the exit.
  // Disabling just the collider, as at the end of this test, leaves that listener active and both
  // sides are told.
  hand->SetActive(false);
  EXPECT_EQ(TakeJournal(), (Journal{"Zone:Exit:Hand"}));
  FixedStep();
  EXPECT_TRUE(TakeJournal().empty());
  hand->SetActive(true);
  FixedStep();
  EXPECT_EQ(TakeJournal(), (Journal{"Zone:Enter:Hand", "Hand:Enter:Zone"}));

  // Disabling only the collider tells its own object as well.
  zone->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(TakeJournal(), (Journal{"Hand:Exit:Zone", "Zone:Exit:Hand"}));
}

TEST_F(TriggerTest, DestroyingEndsOverlapsWhileTheDestroyedColliderStillExists) {
  GameObject* hand = Box("Hand", {0, 0}, {0.5f, 0.5f});
  Box("Zone", {0, 0}, {1, 1}, true);
  Listen(hand);
  FixedStep();
  TakeJournal();

  // The exit reaches the hand during the frame's deferred destroys; its argument is still alive.
  struct AliveCheck : ContactJournal {
    // Starts false, so the check also fails if the exit never arrives.
    bool otherWasAlive = false;
    void OnTriggerExit(Collider* other) override {
      otherWasAlive = other->IsAlive();
      ContactJournal::OnTriggerExit(other);
    }
  };
  // Added after the step that began the overlap, so the exit is the first trigger change it can
  // see.
  auto* check = hand->AddComponent<AliveCheck>();
  Destroy(GameObject::Find("Zone"));
  // Runs one short frame to carry out the deferred destroy; the exit is expected here and must not
  // come again in the FixedStep below.
  engine().Step(0.001f);
  EXPECT_TRUE(check->otherWasAlive);
  EXPECT_EQ(TakeJournal(), (Journal{"Hand:Exit:Zone"}));
  FixedStep();
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_EQ(physics().GetColliderCount(), 1);
}

// Destroys what it touches at once and then switches its own object off.
class Eraser : public Component {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider* other) override {
    // Counted before anything is torn down, so the test can tell how many enters got through.
    ++enters;
    // Takes effect inside the callback, unlike the deferred Destroy, so `other` must not be used
    // after this line.
    DestroyImmediate(other->GetGameObject());
    GetGameObject()->SetActive(false);
  }
};

TEST_F(TriggerTest, ACallbackThatDestroysAndDeactivatesStopsTheRestOfTheStepFromReachingThem) {
  // A ends at x = -0.1 and B starts at x = 0.1, while the hand spans -0.25 to 0.25. It overlaps
  // both in the same step, so B's enter would follow if the first callback did not prevent it.
  Box("A", {-0.6f, 0}, {1, 1}, true);
  Box("B", {0.6f, 0}, {1, 1}, true);
  GameObject* hand = Box("Hand", {0, 0}, {0.5f, 0.5f});
  auto* eraser = hand->AddComponent<Eraser>();
  Listen(GameObject::Find("A"));
  Listen(GameObject::Find("B"));
  FixedStep();
  // One enter: the eraser went inactive with its first, so zone B never met the hand, and the
  // exit owed for A went to the hand's components while A still existed.
  EXPECT_EQ(eraser->enters, 1);
  EXPECT_EQ(TakeJournal(), (Journal{"A:Enter:Hand"}));
  EXPECT_FALSE(GameObject::Find("A"));
  FixedStep();
  EXPECT_TRUE(TakeJournal().empty());
  // The one left is B's: A is destroyed, and the hand's collider is not counted while its object
  // is inactive.
  EXPECT_EQ(physics().GetColliderCount(), 1);
}

TEST_F(TriggerTest, ABodyDeliversTheTriggersOfItsChildCollidersToItsOwnObjectToo) {
  GameObject* hand = GameObject::Create("Hand");
  // The body sits on an object without a collider; the collider sits on the child, which has no
  // body.
  hand->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  GameObject* palm = Box("Palm", {0, 0}, {0.5f, 0.5f});
  palm->GetTransform()->SetParent(hand->GetTransform());
  Box("Zone", {1.5f, 0}, {1, 1}, true);
  Listen(hand);
  hand->GetComponent<Rigidbody2D>()->MovePosition({1.5f, 0});
  FixedStep();
  EXPECT_FLOAT_EQ(palm->GetTransform()->GetPosition().x, 1.5f);
  // The bounds are checked apart from the transform, since the collider's own geometry must also
  // have moved with the parent's body.
  EXPECT_FLOAT_EQ(palm->GetComponent<BoxCollider2D>()->GetBounds().center().x, 1.5f);
  // The entry names the hand although it is the palm's collider that overlaps.
  EXPECT_EQ(TakeJournal(), (Journal{"Hand:Enter:Zone"}));
  EXPECT_EQ(palm->GetComponent<BoxCollider2D>()->GetAttachedRigidbody(), hand->GetComponent<Rigidbody2D>());
}

}  // namespace
