// How the rope wraps and unwraps as the hand moves: a table of rooms and hand paths with the
// wrap points and piece counts they must end with, and after every single step a check that
// the rope runs through no solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/physics/polygon_collider2d.h"
#include "rope_fixture.h"

using namespace platform;
using rope_testing::RopeTest;

namespace {

// A corner of a 1 x 1 box at the origin, as the rope passes it (0.06 out along the diagonal).
constexpr float kOut = 0.5f + 0.06f * 0.70710678f;

struct Obstacle {
  enum Kind { Box, Circle } kind;
  Vector2 center;
  Vector2 size;  // a box's size; a circle's radius in x
};

struct Leg {
  Vector2 to;
  float speed;  // units per second; 0 crosses the whole leg in one step
};

struct WrapCase {
  const char* name;
  std::vector<Obstacle> obstacles;
  std::vector<Leg> legs;
  std::vector<Vector2> wraps;  // expected wrap points, front to back
  // Further checks on the final rope (wraps then go unchecked when set).
  std::function<void(const Rope&)> check;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

std::string Describe(const std::vector<Vector2>& points) {
  std::string out;
  for (const Vector2& p : points) {
    out += '(';
    out += std::to_string(p.x);
    out += ", ";
    out += std::to_string(p.y);
    out += ") ";
  }
  return out;
}

class RopeWrapTest : public RopeTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(RopeWrapTest, EndsWithTheExpectedWrapsAndPiecesAndNeverCrossesASolid) {
  const WrapCase& c = GetParam();
  int index = 0;
  for (const Obstacle& o : c.obstacles) {
    const std::string name = "Obstacle" + std::to_string(index++);
    if (o.kind == Obstacle::Box) {
      AddBox(name, o.center, o.size);
    } else {
      AddCircle(name, o.center, o.size.x);
    }
  }
  MakeRope();
  for (const Leg& leg : c.legs) MoveHand(leg.to, leg.speed);

  const std::vector<Vector2> wraps = rope->GetWrapPoints();
  if (c.check) {
    c.check(*rope);
  } else {
    ASSERT_EQ(wraps.size(), c.wraps.size()) << Describe(wraps);
    for (size_t i = 0; i < wraps.size(); ++i) {
      EXPECT_NEAR(wraps[i].x, c.wraps[i].x, 2e-3f) << "wrap " << i;
      EXPECT_NEAR(wraps[i].y, c.wraps[i].y, 2e-3f) << "wrap " << i;
    }
  }
  std::vector<Vector2> expected{{0, -4}};
  expected.insert(expected.end(), wraps.begin(), wraps.end());
  expected.push_back(HandAt());
  EXPECT_EQ(rope->GetPieceCount(), PiecesFor(expected));
  EXPECT_EQ(static_cast<int>(rope->GetPieces().size()), rope->GetPieceCount());
}

const Obstacle kBox{Obstacle::Box, {0, 0}, {1, 1}};

// Over the box's right side and across its top: the rope catches both right-hand corners.
const std::vector<Leg> kOverTheTop{{{2, -1}, 15}, {{2, 2}, 15}, {{-2, 2}, 15}};

// Twice round the box counter-clockwise from below.
std::vector<Leg> TwoLaps() {
  std::vector<Leg> legs{{{1.5f, -1.5f}, 15}};
  for (int lap = 0; lap < 2; ++lap) {
    for (Vector2 p : {Vector2(1.5f, 1.5f), Vector2(-1.5f, 1.5f), Vector2(-1.5f, -1.5f), Vector2(1.5f, -1.5f)}) {
      legs.push_back({p, 15});
    }
  }
  return legs;
}

std::vector<Leg> TwoLapsAndBack() {
  std::vector<Leg> legs = TwoLaps();
  const std::vector<Leg> forward = legs;
  for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it) legs.push_back(*it);
  legs.push_back({{0, -3.5f}, 15});
  return legs;
}

// A grid of small posts crossed in a zigzag at full speed.
std::vector<Obstacle> Pegs() {
  std::vector<Obstacle> pegs;
  for (int x = -2; x <= 2; ++x) {
    for (int y = -1; y <= 3; ++y) {
      pegs.push_back({(x + y) % 2 == 0 ? Obstacle::Box : Obstacle::Circle,
                      {static_cast<float>(x) * 1.2f, static_cast<float>(y) * 1.2f},
                      {0.3f, 0.3f}});
    }
  }
  return pegs;
}

const WrapCase kCases[] = {
    {"Straight", {kBox}, {{{3, -3.5f}, 15}}, {}, nullptr},
    {"OneCornerThenTheNext", {kBox}, kOverTheTop, {{kOut, -kOut}, {kOut, kOut}}, nullptr},
    {"UnwrapsWhenTheHandSwingsBack",
     {kBox},
     {{{2, -1}, 15}, {{2, 2}, 15}, {{-2, 2}, 15}, {{2, 2}, 15}, {{2, -1}, 15}},
     {},
     nullptr},
    {"RoundACircleAsAFinePolygon",
     {{Obstacle::Circle, {0, 0}, {0.5f, 0}}},
     kOverTheTop,
     {},
     [](const Rope& r) {
       // Sixteen outline corners 0.51 from the centre, passed 0.06 farther out, one after another.
       const std::vector<Vector2> wraps = r.GetWrapPoints();
       ASSERT_GE(wraps.size(), 3u);
       float previous = -1000;
       for (const Vector2& w : wraps) {
         EXPECT_NEAR(glm::length(w), 0.5f / std::cos(kPi / 16) + 0.06f, 1e-3f);
         const float angle = std::atan2(w.y, w.x) * kRad2Deg;
         EXPECT_NEAR(std::remainder(angle, 22.5f), 0.0f, 0.05f);
         if (previous > -1000) {
           EXPECT_NEAR(angle - previous, 22.5f, 0.05f) << "neighbouring corners, in order";
         }
         previous = angle;
       }
     }},
    {"TwoTouchingBoxesHoldItAsOne",
     {{Obstacle::Box, {-0.5f, 0}, {1, 1}}, {Obstacle::Box, {0.5f, 0}, {1, 1}}},
     {{{2, -3}, 15}, {{2, 2}, 15}, {{-2, 2}, 15}, {{-2, -1}, 15}},
     {{0.5f + kOut, -kOut}, {0.5f + kOut, kOut}, {-0.5f - kOut, kOut}},
     nullptr},
    {"SeveralLapsRoundOneBox",
     {kBox},
     TwoLaps(),
     {},
     [](const Rope& r) {
       // Each lap adds the four corners again, the second one lap-spacing farther out.
       const std::vector<Vector2> wraps = r.GetWrapPoints();
       ASSERT_EQ(wraps.size(), 8u);
       for (size_t i = 0; i < 4; ++i) {
         EXPECT_NEAR(std::fabs(wraps[i].x), kOut, 1e-3f);
         EXPECT_NEAR(std::fabs(wraps[i + 4].x), kOut + 0.08f * 0.70710678f, 1e-3f);
         EXPECT_NEAR(wraps[i + 4].x * wraps[i].x, kOut * (kOut + 0.0565685f), 1e-3f) << "the same corner";
       }
     }},
    {"SeveralLapsUnwindToStraight", {kBox}, TwoLapsAndBack(), {}, nullptr},
    // Up and down the lanes between the posts at full speed.
    {"AFastHandZigzagsThroughPegs",
     Pegs(),
     {{{0.6f, -2.4f}, 15},
      {{0.6f, 1.8f}, 15},
      {{-1.8f, 1.8f}, 15},
      {{-1.8f, -0.6f}, 15},
      {{3, -0.6f}, 15},
      {{3, 4.2f}, 15},
      {{-3, 4.2f}, 15}},
     {},
     [](const Rope& r) { EXPECT_GE(r.GetWrapPoints().size(), 3u); }},
    // A 0.1-thick wall lying across the rope's way; the hand jumps over its whole width at once
    // and the rope still catches the wall's near end, both corners of it.
    {"OneStepAcrossAThinWall",
     {{Obstacle::Box, {0, -1}, {3, 0.1f}}},
     {{{-3, 1}, 15}, {{3, 1}, 0}},
     {{-1.5f - 0.0424264f, -1.05f - 0.0424264f}, {-1.5f - 0.0424264f, -0.95f + 0.0424264f}},
     nullptr},
    // The hand is put through a wall: the rope is led round the wall's nearer end instead.
    {"AHandPutThroughAWallIsLedRoundIt",
     {{Obstacle::Box, {0, -1.5f}, {0.1f, 3}}},
     {{{-1, -2}, 15}, {{1, -2}, 0}},
     {{-0.05f - 0.0424264f, -3 - 0.0424264f}, {0.05f + 0.0424264f, -3 - 0.0424264f}},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rooms, RopeWrapTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

namespace {

// Obstacles standing too close together for the hand to pass between them, and obstacles with
// rounded outlines: the rope goes round what the player sees.
class RopeShapeTest : public rope_testing::RopeTest {
 protected:
  /// Distance from `p` to the nearest edge of `c`'s outline.
  static float ToOutline(const platform::Collider& c, Vector2 p) {
    const std::vector<Vector2>& o = c.GetWorldOutline();
    float best = 1e9f;
    for (size_t i = 0; i < o.size(); ++i) {
      const Vector2 a = o[i], b = o[(i + 1) % o.size()];
      const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
      best = std::min(best, glm::length(a + (b - a) * t - p));
    }
    return best;
  }

  /// True when some stretch of the rope passes through the rectangle from `lo` to `hi`.
  bool RunsThrough(Vector2 lo, Vector2 hi) const {
    const std::vector<Vector2>& pts = rope->GetPoints();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      for (int k = 0; k <= 200; ++k) {
        const Vector2 p = pts[i] + (pts[i + 1] - pts[i]) * (static_cast<float>(k) / 200);
        if (p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y) return true;
      }
    }
    return false;
  }
};

// Two crates 0.2 apart are one block to a hand 0.6 wide. A crate pushed onto the rope next to
// its neighbour leads the rope round both, never through the seam, and only the crates the
// rope lies on take its wrap points.
TEST_F(RopeShapeTest, ARopeLedRoundACrateGoesRoundTheCrateTouchingIt) {
  MakeRope({0, -4}, {0, -3.5f});
  rope->touchDistance = 0.45f;
  MoveHand({0, 3});
  platform::GameObject* left = AddBox("Left", {-0.7f, 0}, {1.6f, 1.6f});   // right edge at x 0.1
  platform::GameObject* right = AddBox("Right", {1.1f, 0}, {1.6f, 1.6f});  // left edge at x 0.3
  engine().Step(0.02f);
  ExpectClearOfSolids();
  ASSERT_FALSE(rope->GetWrapPoints().empty());
  EXPECT_FALSE(RunsThrough({0.1f, -0.8f}, {0.3f, 0.8f})) << "the rope threads the seam";
  // The shorter way round the pair is past the left crate's far side.
  for (platform::GameObject* o : rope->GetWrapObjects()) EXPECT_EQ(o, left);
  for (const Vector2& p : rope->GetWrapPoints()) EXPECT_LT(p.x, -1.5f);
  (void)right;

  // Far enough apart for the hand, the gap is a way the rope may take.
  MakeRope({4, -4}, {4, -3.5f});
  rope->touchDistance = 0.45f;
  MoveHand({4, 3});
  AddBox("Far", {3.0f, 0}, {1.6f, 1.6f});   // right edge at x 3.8
  AddBox("Near", {5.3f, 0}, {1.6f, 1.6f});  // left edge at x 4.5
  engine().Step(0.02f);
  ExpectClearOfSolids();
  EXPECT_TRUE(RunsThrough({3.8f, -0.8f}, {4.5f, 0.8f})) << "the way between is open";
}

// A shape with rounded corners (the sofa's arms and back) holds the rope on its curve: every
// bend of the rope sits just outside the outline, none out in the air at the corner of the
// shape's box.
TEST_F(RopeShapeTest, ARopeRoundARoundedShapeBendsOnItsCurve) {
  std::vector<Vector2> outline;
  const float half = 1.0f, radius = 0.4f;
  for (int corner = 0; corner < 4; ++corner) {
    const Vector2 centre((corner == 0 || corner == 3 ? 1 : -1) * (half - radius),
                         (corner < 2 ? 1 : -1) * (half - radius));
    const float from = static_cast<float>(corner) * platform::kPi / 2;
    for (int k = 0; k <= 4; ++k) {
      const float a = from + platform::kPi / 2 * static_cast<float>(k) / 4;
      outline.push_back(centre + radius * Vector2(std::cos(a), std::sin(a)));
    }
  }
  platform::GameObject* cushion = platform::GameObject::Create("Cushion");
  auto* shape = cushion->AddComponent<platform::PolygonCollider2D>();
  shape->SetPoints(outline);
  MakeRope({0, -4}, {0, -3.5f});
  for (Vector2 p : {Vector2(2.5f, -1.5f), Vector2(2.5f, 2.5f), Vector2(-2.5f, 2.5f), Vector2(-2.5f, 0)}) MoveHand(p);
  const std::vector<Vector2> wraps = rope->GetWrapPoints();
  ASSERT_GE(wraps.size(), 6u) << "the rope follows both rounded top corners";
  for (const Vector2& p : wraps) {
    EXPECT_LT(ToOutline(*shape, p), rope->wrapOffset + 1e-3f) << "(" << p.x << ", " << p.y << ")";
    EXPECT_FALSE(shape->OverlapPoint(p)) << "outside the shape";
    EXPECT_LT(glm::length(glm::abs(p) - Vector2(half)), 0.5f);
    EXPECT_GT(glm::length(glm::abs(p) - Vector2(half)), 0.1f) << "not at the box's corner";
  }
}

}  // namespace
