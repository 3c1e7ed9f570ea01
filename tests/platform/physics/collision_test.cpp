// Solid contacts: OnCollisionEnter on both sides with the other body's tag, contact points and
// relative velocity; bodies steered into walls stop there; the layer matrix lets them through.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/project_settings.h"
#include "platform/physics/physics2d.h"

using namespace platform;
using physics_testing::ContactJournal;
using physics_testing::PhysicsTest;
using Journal = std::vector<std::string>;

namespace {

class CollisionTest : public PhysicsTest {
 protected:
  void SetUp() override {
    ProjectSettings::Get().AddTag("Enemy2");
    Physics2D::SetGravity({0, -10});
  }
};

TEST_F(CollisionTest, AFallingBallHitsAHazardAndBothSidesHearOfItOnce) {
  GameObject* hazard = Box("Hazard", {0, 0}, {4, 1});
  hazard->SetTag("Enemy2");
  GameObject* ball = Circle("Ball", {0, 2}, 0.25f);
  ball->AddComponent<Rigidbody2D>();
  ContactJournal* ballSide = Listen(ball);
  ContactJournal* hazardSide = Listen(hazard);

  engine().StepSeconds(1.5f);
  EXPECT_EQ(TakeJournal(), (Journal{"Hazard:Hit:Ball", "Ball:Hit:Hazard"})) << "older collider first";

  const Collision& seen = ballSide->lastCollision;
  EXPECT_EQ(seen.gameObject->GetTag(), "Enemy2");
  EXPECT_EQ(seen.collider, hazard->GetComponent<BoxCollider2D>());
  EXPECT_EQ(seen.otherCollider, ball->GetComponent<CircleCollider2D>());
  EXPECT_EQ(seen.rigidbody, nullptr) << "the hazard is static";
  ASSERT_FALSE(seen.contacts.empty());
  EXPECT_NEAR(seen.contacts[0].point.y, 0.5f, 0.05f);
  EXPECT_NEAR(seen.contacts[0].normal.y, 1.0f, 1e-4f) << "from the hazard toward the ball";
  // Dropped 1.25 units: about 5 units per second at impact; the hazard rises toward the ball.
  EXPECT_NEAR(seen.relativeVelocity.y, 5.0f, 0.4f);

  const Collision& felt = hazardSide->lastCollision;
  EXPECT_EQ(felt.gameObject, ball);
  EXPECT_EQ(felt.rigidbody, ball->GetComponent<Rigidbody2D>());
  EXPECT_NEAR(felt.relativeVelocity.y, -5.0f, 0.4f);
  EXPECT_NEAR(felt.contacts[0].normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(ball->GetTransform()->GetPosition().y, 0.75f, 0.05f) << "resting on the hazard";
}

TEST_F(CollisionTest, IgnoredLayersPassThroughEachOtherSilently) {
  Physics2D::IgnoreLayerCollision(6, 7);
  Box("Floor", {0, 0}, {4, 1}, false, 6);
  GameObject* ball = Circle("Ball", {0, 2}, 0.25f);
  ball->SetLayer(7);
  ball->AddComponent<Rigidbody2D>();
  Listen(ball);
  engine().StepSeconds(1.0f);
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_LT(ball->GetTransform()->GetPosition().y, -1.0f);
}

// A hand steered at 15 units per second (0.3 a step) and at 90 (1.8 a step, past a 0.1-thick
// wall in one step) still stops at the wall.
class SteeringTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(SteeringTest, MovePositionNeverTunnelsThroughAThinWall) {
  Physics2D::SetGravity({0, 0});
  Box("Wall", {0, 0}, {0.1f, 4});
  GameObject* hand = Circle("Hand", {-3, 0}, 0.2f);
  auto* body = hand->AddComponent<Rigidbody2D>();
  Listen(hand);
  const float perStep = GetParam() * 0.02f;
  for (int i = 0; i < 200; ++i) {
    const float x = hand->GetTransform()->GetPosition().x;
    body->MovePosition({std::min(x + perStep, 3.0f), 0});
    FixedStep();
  }
  EXPECT_LT(hand->GetTransform()->GetPosition().x, -0.05f - 0.2f + 0.02f);
  EXPECT_EQ(TakeJournal(), (Journal{"Hand:Hit:Wall"}));
  EXPECT_NEAR(body->GetVelocity().x, 0.0f, 1e-4f) << "the steering velocity is not kept";
}

INSTANTIATE_TEST_SUITE_P(Speeds, SteeringTest, ::testing::Values(15.0f, 90.0f));

TEST_F(CollisionTest, KinematicAndStaticBodiesDoNotPushEachOther) {
  Physics2D::SetGravity({0, 0});
  Box("Wall", {0, 0}, {0.5f, 4});
  GameObject* platform = Box("Platform", {-2, 0}, {0.5f, 0.5f});
  auto* body = platform->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  body->SetVelocity({5, 0});
  Listen(platform);
  engine().StepSeconds(1.0f);
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_NEAR(platform->GetTransform()->GetPosition().x, 3.0f, 1e-3f);
}

TEST_F(CollisionTest, ACallbackThatDestroysTheOtherSideKeepsItFromHearingOfTheHit) {
  struct Smash : Component {
    void OnCollisionEnter(const Collision& c) override { DestroyImmediate(c.gameObject); }
  };
  GameObject* hazard = Box("Hazard", {0, 0}, {4, 1});
  hazard->AddComponent<Smash>();
  GameObject* ball = Circle("Ball", {0, 1}, 0.25f);
  ball->AddComponent<Rigidbody2D>();
  Listen(ball);
  engine().StepSeconds(1.0f);
  // The hazard hears first (it was made first) and removes the ball before its turn.
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_EQ(physics().GetColliderCount(), 1);
  EXPECT_EQ(physics().GetBodyCount(), 1);
}

}  // namespace
