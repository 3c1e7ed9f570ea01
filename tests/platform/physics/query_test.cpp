// Ray casts and overlap tests: layer masks, triggers, shapes turned and scaled with their
// objects, concave polygons, and transforms moved since the last step.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/polygon_collider2d.h"

using namespace platform;
using physics_testing::PhysicsTest;

namespace {

// A miss reads as "none" instead of crashing on a null collider, so a table row can expect a miss
// with plain text.
std::string NameOf(const Collider* c) { return c ? c->GetGameObject()->GetName() : "none"; }

std::vector<std::string> Names(const std::vector<Collider*>& found) {
  std::vector<std::string> out;
  for (const Collider* c : found) out.push_back(NameOf(c));
  return out;
}

// Near (layer 0) at x 2, Far (layer 9) at x 5, Zone (trigger, layer 0) at x 8.
class QueryTest : public PhysicsTest {
 protected:
  // The boxes are one unit wide and centred on their positions, so along y 0 their left faces
  // stand at x 1.5, 4.5 and 7.5. The tests below take their hit distances from these faces, not
  // from the centres.
  void SetUp() override {
    Box("Near", {2, 0});
    Box("Far", {5, 0}, {1, 1}, false, 9);
    Box("Zone", {8, 0}, {1, 1}, true);
  }
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderOnTheMask) {
  struct Case {
    unsigned mask;
    float distance;
    const char* expected;
    float hitX;
  };
  // Bit n of a mask stands for layer n: ~1u drops only layer 0, and 1u << 9 keeps only Far's
  // layer. The hitX of a "none" row is never read, because the checks on it run only after a hit.
  const Case cases[] = {
      {Physics2D::kAllLayers, 100, "Near", 1.5f},
      {~1u, 100, "Far", 4.5f},  // layer 0 masked out
      {1u, 100, "Near", 1.5f},
      {Physics2D::kAllLayers, 1.0f, "none", 0},  // too short
      {1u << 9, 3.0f, "none", 0},                // Far is 4.5 away
  };
  for (const Case& c : cases) {
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, c.distance, c.mask);
    EXPECT_EQ(NameOf(hit.collider), c.expected) << "mask " << c.mask << " distance " << c.distance;
    if (hit) {
      EXPECT_NEAR(hit.point.x, c.hitX, 0.02f);
      // The ray starts at the origin and runs along x with a unit direction, so the distance
      // equals the x of the hit point.
      EXPECT_NEAR(hit.distance, c.hitX, 0.02f);
      EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }
  }
}

TEST_F(QueryTest, RaycastAllListsNearestFirstAndTriggersOnlyWhileQueriesHitThem) {
  std::vector<std::string> order;
  // The direction has length 2 on purpose: it need not be a unit vector for the ray to reach all
  // three boxes in order.
  for (const RaycastHit2D& h : Physics2D::RaycastAll({0, 0}, {2, 0}, 20, Physics2D::kAllLayers)) {
    order.push_back(NameOf(h.collider));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Near", "Far", "Zone"}));
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20, Physics2D::kAllLayers).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapPoint({8, 0}), nullptr);
}

TEST_F(QueryTest, OverlapQueriesRespectShapeAndMask) {
  // This point is 0.57 from Near's centre, so a circle of radius 0.5 would miss it, while the
  // square corner holds it.
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({2.4f, 0.4f})), "Near");
  EXPECT_EQ(Physics2D::OverlapPoint({2.6f, 0}), nullptr);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({5, 0}, Physics2D::kAllLayers)), "Far");
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}, 1u), nullptr);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({8, 0})), "Zone") << "triggers count by default";

  // The centre lies 1.0 from both Near's right face (2.5) and Far's left face (4.5), so a radius
  // of 1.1 reaches both and 0.9 reaches neither.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({3.5f, 0}, 1.1f, Physics2D::kAllLayers)),
            (std::vector<std::string>{"Near", "Far"}));
  EXPECT_EQ(Physics2D::OverlapCircle({3.5f, 0}, 0.9f, Physics2D::kAllLayers), nullptr);
  // A 4 x 0.2 bar reaches both boxes only when laid along x.
  EXPECT_EQ(Physics2D::OverlapBoxAll({3.5f, 0}, {4, 0.2f}, 0, Physics2D::kAllLayers).size(), 2u);
  // Turned upright, the bar covers only x 3.4 to 3.6, inside the gap between the boxes.
  EXPECT_TRUE(Physics2D::OverlapBoxAll({3.5f, 0}, {4, 0.2f}, 90, Physics2D::kAllLayers).empty());
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
  GameObject* near = GameObject::Find("Near");
  // No step runs between this move and the queries, so the queries themselves have to take up the
  // new transform.
  near->GetTransform()->SetPosition({0, 3, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 3})), "Near");
  // Turned 45 degrees and stretched: the corner direction now reaches farther.
  near->GetTransform()->SetLocalAngle(45);
  // The half sizes are now 1 along the 45 degree axis and 0.5 across it. Both points below are
  // about 0.85 from the centre: the first along the long axis, so inside, the second across it, so
  // outside.
  near->GetTransform()->SetLocalScale({2, 1, 1});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.6f, 3.6f})), "Near");
  EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 2.4f}), nullptr);
}

TEST_F(QueryTest, AConcavePolygonLeavesItsNotchEmpty) {
  GameObject* go = GameObject::Create("Ell");
  go->GetTransform()->SetPosition({0, -5, 0});
  auto* ell = go->AddComponent<PolygonCollider2D>();
  // Points are local to the object at y -5, so the notch point (1.5, 1.5) is tested at (1.5, -3.5)
  // in the world.
  ell->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});  // an L
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.5f, -3.5f})), "Ell");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({1.5f, -4.5f})), "Ell");
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, -3.5f}), nullptr) << "the notch";
  EXPECT_EQ(ell->GetWorldOutline().size(), 6u) << "the outline stays whole";
  // The concave outline is held as at least two pieces for the shape tests, while the outline
  // keeps its six points.
  EXPECT_GE(ell->GetWorldShapes().size(), 2u);
}

TEST_F(QueryTest, APolygonThatCrossesItselfHasNoShapeAndSaysSo) {
  LogCapture log;
  GameObject* go = GameObject::Create("Bow");
  auto* bow = go->AddComponent<PolygonCollider2D>();
  // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5). The log capture has to exist
  // before this call to catch the message.
  bow->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
  EXPECT_TRUE(bow->GetWorldShapes().empty());
  EXPECT_TRUE(log.Contains("PolygonCollider2D on 'Bow'"));
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.1f}), nullptr);
}

TEST_F(QueryTest, BadQueriesAnswerNothing) {
  // A direction of zero length and a negative distance both give a hit that tests false.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, -1));
  EXPECT_TRUE(Physics2D::OverlapBoxAll({2, 0}, {0, 1}, 0).size() == 1u) << "a flat box tests its centre";
  // A layer number too large for a 32-bit mask gets a plain false.
  EXPECT_EQ(physics().LayersCollide(0, 40), false);
}

}  // namespace
