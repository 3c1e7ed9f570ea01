// Drawing the rope: a smooth thick line through its points, rounded at the wrap corners, in the
// colour of its material at the moment it is drawn, over a dark edge; a rope thrown away is seen
// snapping back into its front end.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/rope/rope_renderer.h"
#include "rope_fixture.h"

using namespace platform;
using rope_testing::RopeTest;

namespace {

class RopeRendererTest : public RopeTest {
 protected:
  void SetUp() override {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 6.5f;
    AddBox("Box", {0, 0}, {1, 1});
    MakeRope();
    drawn = anchor->AddComponent<RopeRenderer>();
  }

  /// The rope's core line, drawn last, over its edge.
  const DrawCommand& DrawOnce() {
    list.Clear();
    drawn->Draw(list, *camera);
    EXPECT_EQ(list.Commands().size(), 2u) << "the edge, then the line";
    return list.Commands().back();
  }

  /// How far from `line` the farthest vertex of `c` lies, in world units.
  float Reach(const DrawCommand& c, const std::vector<Vector2>& line) const;

  Vector2 ToWorld(const Vector2& px) const {
    const Vector3 w = camera->ScreenToWorldPoint({px.x, px.y, 0});
    return {w.x, w.y};
  }

  Camera* camera = nullptr;
  RopeRenderer* drawn = nullptr;
  DrawList list;
};

float DistanceToLine(const std::vector<Vector2>& line, Vector2 p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vector2 d = line[i + 1] - line[i];
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - line[i], d) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(line[i] + d * t - p));
  }
  return best;
}

float RopeRendererTest::Reach(const DrawCommand& c, const std::vector<Vector2>& line) const {
  float widest = 0;
  for (const DrawVertex& v : c.vertices) widest = std::max(widest, DistanceToLine(line, ToWorld(v.position)));
  return widest;
}

TEST_F(RopeRendererTest, DrawsAThickLineAsWideAsSetAroundTheSmoothedRope) {
  for (Vector2 p : {Vector2(2, -1), Vector2(2, 2), Vector2(-2, 2)}) MoveHand(p);
  drawn->width = 0.2f;
  drawn->outlineWidth = 0.02f;
  const std::vector<Vector2> line = drawn->BuildLine();
  const std::vector<Vector2> pts = rope->GetPoints();
  EXPECT_EQ(line.front(), pts.front());
  EXPECT_EQ(line.back(), pts.back());
  // Rounded corners: the line bends before reaching each wrap point, and stays near it.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    EXPECT_LT(DistanceToLine(line, pts[i]), drawn->cornerRadius);
    EXPECT_GT(DistanceToLine(line, pts[i]), 1e-3f);
  }

  const DrawCommand& c = DrawOnce();
  EXPECT_EQ(c.kind, DrawCommand::Kind::Triangles);
  EXPECT_EQ(c.sprite, nullptr);
  ASSERT_EQ(c.indices.size() % 3, 0u);
  float widest = 0;
  for (const DrawVertex& v : c.vertices) {
    const float d = DistanceToLine(line, ToWorld(v.position));
    EXPECT_LE(d, 0.1f + 2e-3f);
    widest = std::max(widest, d);
  }
  EXPECT_NEAR(widest, 0.1f, 2e-3f);
  for (int index : c.indices) ASSERT_LT(static_cast<size_t>(index), c.vertices.size());
}

TEST_F(RopeRendererTest, TakesItsColourFromTheMaterialEachTimeItDraws) {
  MoveHand({2, -1});
  auto lite = Material::Create("RopeLite", Color(0.2f, 0.6f, 0.9f));
  drawn->material = lite;
  for (const DrawVertex& v : DrawOnce().vertices) ASSERT_EQ(v.color, Color(0.2f, 0.6f, 0.9f));
  lite->color = Color::Red();  // the warning colour, set by the game at run time
  for (const DrawVertex& v : DrawOnce().vertices) ASSERT_EQ(v.color, Color::Red());
}

// A white rope on a light wall stays readable: a dark edge is drawn first, as much wider on each
// side as set, and the line itself over it.
TEST_F(RopeRendererTest, ADarkEdgeRunsUnderTheLine) {
  for (Vector2 p : {Vector2(2, -1), Vector2(2, 2)}) MoveHand(p);
  drawn->width = 0.2f;
  drawn->outlineWidth = 0.03f;
  drawn->outlineColor = Color(0.2f, 0.1f, 0.2f);
  const std::vector<Vector2> line = drawn->BuildLine();
  DrawOnce();
  const DrawCommand& edge = list.Commands().front();
  const DrawCommand& core = list.Commands().back();
  for (const DrawVertex& v : edge.vertices) ASSERT_EQ(v.color, Color(0.2f, 0.1f, 0.2f));
  for (const DrawVertex& v : core.vertices) ASSERT_EQ(v.color, Color::White());
  EXPECT_NEAR(Reach(edge, line), 0.13f, 2e-3f);
  EXPECT_NEAR(Reach(core, line), 0.1f, 2e-3f);

  drawn->outlineWidth = 0;  // no edge at all
  list.Clear();
  drawn->Draw(list, *camera);
  EXPECT_EQ(list.Commands().size(), 1u);
}

// At the length limit the rope is thrown away: its old line is drawn drawing back into the
// reel, shorter and fainter frame by frame, and is gone after the snap-back time.
TEST_F(RopeRendererTest, AThrownAwayRopeSnapsBackIntoItsFrontEnd) {
  for (Vector2 p : {Vector2(2, -1), Vector2(2, 2), Vector2(-2, 2)}) MoveHand(p);
  drawn->snapBackTime = 0.2f;
  const Vector2 front = rope->GetPoints().front();
  drawn->ShowSnapBack();
  EXPECT_TRUE(drawn->IsSnappingBack());
  rope->Rebuild();
  hand->GetTransform()->SetPosition({0, -3.5f, 0});  // the hand is back home
  engine().Step(0.02f);

  auto ghostReach = [&] {
    list.Clear();
    drawn->Draw(list, *camera);
    float far = 0;
    if (list.Commands().size() < 4) return far;  // edge and line of the ghost, then of the rope
    for (const DrawVertex& v : list.Commands()[1].vertices) {
      far = std::max(far, glm::length(ToWorld(v.position) - front));
    }
    return far;
  };
  float last = ghostReach();
  EXPECT_GT(last, 4.0f) << "first the whole old rope";
  for (int frame = 0; frame < 8; ++frame) {
    engine().Step(1.0f / 60);
    const float now = ghostReach();
    EXPECT_LT(now, last + 1e-4f);
    last = now;
  }
  EXPECT_LT(last, 2.0f);
  engine().Step(0.1f);
  EXPECT_FALSE(drawn->IsSnappingBack());
  list.Clear();
  drawn->Draw(list, *camera);
  EXPECT_EQ(list.Commands().size(), 2u) << "only the live rope";
}

TEST_F(RopeRendererTest, ARopeOfNoLengthDrawsNothing) {
  hand->GetTransform()->SetPosition({0, -4, 0});
  engine().Step(0.02f);
  drawn->Draw(list, *camera);
  EXPECT_TRUE(list.Commands().empty());
  GameObject* loose = GameObject::Create("Loose");
  loose->AddComponent<RopeRenderer>()->Draw(list, *camera);
  EXPECT_TRUE(list.Commands().empty()) << "no rope to draw";
}

}  // namespace
