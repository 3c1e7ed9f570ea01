// Bodies: what the step writes back to transforms, what moving a transform does to a body, the
// body settings, colliders joining and leaving bodies, and bodies and colliders built from data.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/component_registry.h"
#include "platform/core/json_prefab.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/polygon_collider2d.h"

using namespace platform;
using physics_testing::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, GravityAcceleratesADynamicBodyAndTheTransformFollowsKeepingItsZ) {
  Physics2D::SetGravity({0, -10});
  GameObject* ball = Circle("Ball", {1, 0}, 0.5f);
  // The z of 7 plays no part in the 2D simulation, so it shows whether writing the body's position
  // back overwrites the depth.
  ball->GetTransform()->SetPosition({1, 0, 7});
  auto* body = ball->AddComponent<Rigidbody2D>();
  auto* floating = Circle("Floating", {5, 0}, 0.5f)->AddComponent<Rigidbody2D>();
  floating->SetGravityScale(0);
  engine().StepSeconds(1.0f);
  EXPECT_NEAR(body->GetVelocity().y, -10.0f, 0.05f);
  // Free fall covers 0.5 * 10 * 1 * 1 = 5 units. The tolerance leaves room for the error of moving
  // in small fixed steps instead of along the exact curve.
  EXPECT_NEAR(ball->GetTransform()->GetPosition().y, -5.0f, 0.25f);
  EXPECT_FLOAT_EQ(ball->GetTransform()->GetPosition().z, 7.0f);
  EXPECT_FLOAT_EQ(ball->GetTransform()->GetPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(floating->GetTransform()->GetPosition().y, 0.0f);
}

TEST_F(RigidbodyTest, AngularVelocityTurnsTheTransformUnlessRotationIsFixed) {
  auto* spinning = Box("Spinning", {0, 0})->AddComponent<Rigidbody2D>();
  auto* fixed = Box("Fixed", {3, 0})->AddComponent<Rigidbody2D>();
  fixed->SetFixedRotation(true);
  // Without drag the speed stays at 90 degrees per second, so half a second gives exactly 45. Any
  // drag would make the turn fall short.
  spinning->SetAngularDrag(0);
  spinning->SetAngularVelocity(90);
  // The spin is set after the rotation was fixed, so the setting has to hold against later
  // velocity calls too.
  fixed->SetAngularVelocity(90);
  engine().StepSeconds(0.5f);
  EXPECT_NEAR(spinning->GetTransform()->GetAngle(), 45.0f, 0.5f);
  EXPECT_NEAR(spinning->GetRotation(), 45.0f, 0.5f);
  EXPECT_FLOAT_EQ(fixed->GetTransform()->GetAngle(), 0.0f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  GameObject* go = Box("Crate", {0, 0});
  auto* body = go->AddComponent<Rigidbody2D>();
  body->SetVelocity({1, 0});
  FixedStep();
  // The first step has moved the crate to x 0.02. This write replaces that position, and the next
  // step adds its own 1 * 0.02, which gives 10.02 and not 10.04.
  go->GetTransform()->SetPosition({10, 10, 0});
  FixedStep();
  EXPECT_NEAR(body->GetPosition().x, 10.02f, 1e-4f);
  // The tight tolerance leaves no room for a fall, so this test relies on no gravity acting.
  EXPECT_NEAR(body->GetPosition().y, 10.0f, 1e-4f);
  EXPECT_NEAR(body->GetVelocity().x, 1.0f, 1e-4f);
  // A point query at the new place shows that the collider travelled with the body, not only the
  // transform.
  EXPECT_EQ(NameOfAt({10.02f, 10}), "Crate");
}

TEST_F(RigidbodyTest, KinematicMovePositionLandsExactlyAndLeavesTheBodyStill) {
  GameObject* go = Box("Lift", {0, 0});
  auto* body = go->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  // The target is given once and must be reached in a single step, which takes 0.3 / 0.02 = 15
  // units per second along x. If that speed stayed on the body, the second step would carry it to
  // 0.6.
  body->MovePosition({0.3f, -0.2f});
  body->MoveRotation(30);
  FixedStep();
  EXPECT_NEAR(go->GetTransform()->GetPosition().x, 0.3f, 1e-5f);
  EXPECT_NEAR(go->GetTransform()->GetPosition().y, -0.2f, 1e-5f);
  EXPECT_NEAR(go->GetTransform()->GetAngle(), 30.0f, 1e-3f);
  FixedStep();
  EXPECT_NEAR(go->GetTransform()->GetPosition().x, 0.3f, 1e-5f) << "one step's velocity only";
}

TEST_F(RigidbodyTest, MassIsOneUnlessTakenFromTheShapes) {
  GameObject* big = Box("Big", {0, 0}, {2, 3});
  auto* fixedMass = big->AddComponent<Rigidbody2D>();
  // The box has an area of 6 and the mass is still 1, so the shape has no say until auto mass is
  // switched on.
  EXPECT_FLOAT_EQ(fixedMass->GetMass(), 1.0f);
  GameObject* dense = Box("Dense", {5, 0}, {2, 3});
  dense->GetComponent<BoxCollider2D>()->SetDensity(2);
  auto* autoMass = dense->AddComponent<Rigidbody2D>();
  autoMass->SetUseAutoMass(true);
  // Area times density: 2 * 3 * 2 = 12.
  EXPECT_NEAR(autoMass->GetMass(), 12.0f, 0.1f);
  LogCapture log;
  // A mass that is not above 0 is refused with a log message, and the earlier value stays in
  // force.
  fixedMass->SetMass(-1);
  EXPECT_FLOAT_EQ(fixedMass->GetMass(), 1.0f);
  EXPECT_TRUE(log.Contains("mass -1 must be above 0"));
}

TEST_F(RigidbodyTest, CollidersJoinTheNearestBodyAboveThemAndGoStaticWhenItGoes) {
  GameObject* hand = GameObject::Create("Hand");
  GameObject* palm = Box("Palm", {0, 0}, {0.5f, 0.5f});
  // The palm has a collider but no body, and its parent has neither yet, so the collider is static
  // until the hand gets a body.
  palm->GetTransform()->SetParent(hand->GetTransform());
  auto* palmCollider = palm->GetComponent<BoxCollider2D>();
  EXPECT_EQ(physics().GetBodyCount(), 1) << "a static collider has a body of its own";

  auto* body = hand->AddComponent<Rigidbody2D>();
  EXPECT_EQ(palmCollider->GetAttachedRigidbody(), body);
  // The count stays at 1 because two changes cancel out: the hand's body is added and the palm's
  // own static one goes away.
  EXPECT_EQ(physics().GetBodyCount(), 1) << "the palm now rides the hand's body";

  // Disabling the component hands the palm back to a static body of its own, so the count is again
  // 1 although the hand is no longer simulated.
  body->SetEnabled(false);
  EXPECT_EQ(palmCollider->GetAttachedRigidbody(), nullptr);
  EXPECT_EQ(physics().GetBodyCount(), 1);
  EXPECT_FALSE(body->IsSimulated());
  // Only the parent is switched off, yet the palm's collider leaves the simulation too, because a
  // child is inactive under an inactive parent.
  hand->SetActive(false);
  EXPECT_EQ(physics().GetBodyCount(), 0);
  EXPECT_EQ(physics().GetColliderCount(), 0);
}

TEST_F(RigidbodyTest, ScalingAStaticColliderRebuildsItsShape) {
  GameObject* crate = Box("Crate", {0, 0});
  FixedStep();
  // The unscaled box ends at x 0.5, so 0.8 lies outside. Doubling the width moves the edge to 1.0
  // and takes the same point in.
  EXPECT_EQ(NameOfAt({0.8f, 0}), "none");
  crate->GetTransform()->SetLocalScale({2, 1, 1});
  FixedStep();
  EXPECT_EQ(NameOfAt({0.8f, 0}), "Crate");
  // The bounds are measured in the world, after scaling.
  EXPECT_FLOAT_EQ(crate->GetComponent<BoxCollider2D>()->GetBounds().width, 2.0f);
}

TEST_F(RigidbodyTest, AColliderScaledToNothingSaysSoOnceAndTakesPartAgainWhenItGrows) {
  LogCapture log;
  GameObject* crate = Box("Crate", {0, 0});
  crate->GetTransform()->SetLocalScale({0, 0, 1});
  for (int i = 0; i < 3; ++i) {
    // Each pass writes a different scale (x 0, then 0.0001, then 0.0002), so the collider changes
    // before every step while staying too small. The message must still appear once, not once per
    // change.
    crate->GetTransform()->SetLocalScale({0.0001f * static_cast<float>(i), 0.0001f, 1});
    FixedStep();
  }
  EXPECT_EQ(log.Count("Collider on 'Crate' is too small"), 1);
  EXPECT_EQ(NameOfAt({0, 0}), "none");
  // Being too small is not final: a usable scale brings the shape back at the next step, with no
  // call on the collider itself.
  crate->GetTransform()->SetLocalScale({1, 1, 1});
  FixedStep();
  EXPECT_EQ(NameOfAt({0, 0}), "Crate");
}

TEST(PhysicsDataTest, LevelDataSetsEveryBodyAndColliderField) {
  Engine engine;
  // The component types have to be registered before any text is parsed, because FromText already
  // checks field names against them.
  RegisterPhysicsComponents(engine.GetRegistry());
  constexpr const char* kLevel = R"({
    "name": "Level",
    "children": [
      {"name": "Hand", "position": [1, 2], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "fixedRotation": true, "mass": 3,
         "linearDrag": 0.5, "angularDrag": 1, "velocity": [1, 0], "angularVelocity": 0,
         "collisionDetectionMode": "Continuous", "useAutoMass": false},
        {"type": "CircleCollider2D", "radius": 0.3, "offset": [0.1, 0], "isTrigger": true, "outlineSides": 20,
         "density": 2, "friction": 0.1, "bounciness": 0.5}]},
      {"name": "Wall", "components": [{"type": "BoxCollider2D", "size": [0.2, 4]}]},
      {"name": "Rock", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}]}
    ]
  })";
  std::string error;
  auto prefab = JsonPrefab::FromText(kLevel, "Level.json", &error);
  // An unknown field makes parsing fail, as the last case shows, so getting a prefab at all proves
  // that every field name in the level is accepted. The checks below then sample the values.
  // Stopping here also keeps a null prefab from being used.
  ASSERT_TRUE(prefab) << error;
  prefab->Instantiate();
  auto* body = GameObject::Find("Hand")->GetComponent<Rigidbody2D>();
  auto* circle = GameObject::Find("Hand")->GetComponent<CircleCollider2D>();
  EXPECT_EQ(body->GetBodyType(), RigidbodyType2D::Kinematic);
  EXPECT_TRUE(body->GetFixedRotation());
  EXPECT_EQ(body->GetCollisionDetectionMode(), CollisionDetectionMode2D::Continuous);
  EXPECT_FLOAT_EQ(body->GetVelocity().x, 1.0f);
  EXPECT_FLOAT_EQ(body->GetMass(), 3.0f);
  EXPECT_TRUE(circle->IsTrigger());
  EXPECT_FLOAT_EQ(circle->GetRadius(), 0.3f);
  // The outline has one point for each of the 20 sides asked for.
  EXPECT_EQ(circle->GetWorldOutline().size(), 20u);
  EXPECT_FLOAT_EQ(circle->GetBounciness(), 0.5f);
  EXPECT_FLOAT_EQ(GameObject::Find("Wall")->GetComponent<BoxCollider2D>()->GetSize().y, 4.0f);
  EXPECT_EQ(GameObject::Find("Rock")->GetComponent<PolygonCollider2D>()->GetPoints().size(), 3u);
  // The object's x of 1 plus the collider's offset of 0.1.
  EXPECT_NEAR(circle->GetBounds().center().x, 1.1f, 1e-5f);

  // A misspelt field is refused while parsing, before any object is made, and the error names both
  // the file and the field so that the author of the data can find it.
  const char* kBad = R"({"name": "L", "components": [{"type": "BoxCollider2D", "sise": [1, 1]}]})";
  EXPECT_FALSE(JsonPrefab::FromText(kBad, "Bad.json", &error));
  EXPECT_NE(error.find("Bad.json"), std::string::npos);
  EXPECT_NE(error.find("sise"), std::string::npos);
}

}  // namespace
