// The engine's math helpers: move-towards in one, two and three dimensions, approximate
// equality, normalising near zero, rotations about z and their angles, colours from hex text,
// and rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math/math.h"

using namespace platform;

namespace {

TEST(MoveTowardsTest, StepsByAtMostTheDeltaAndLandsExactly) {
  const struct {
    float current, target, delta, expected;
  } cases[] = {
      {0, 10, 3, 3},                  // a full step
      {0, 10, 12, 10},                // closer than a step: lands on the target
      {0, 10, 10, 10},                // exactly one step away
      {10, 0, 3, 7},                  // downwards
      {5, 5, 1, 5},                   // already there
      {5, 5, 0, 5},    {1, 5, 0, 1},  // no step
      {1, 5, -1, 0},                  // a negative delta moves away
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " to " + std::to_string(c.target) + " by " + std::to_string(c.delta));
    EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.delta), c.expected);
    // The vector forms agree along a line, whatever its direction.
    const Vector2 dir2 = Normalized(Vector2(3, -4));
    const Vector2 v2 = MoveTowards(dir2 * c.current, dir2 * c.target, c.delta);
    EXPECT_NEAR(glm::dot(v2, dir2), c.expected, 1e-5f);
    EXPECT_NEAR(glm::length(v2 - dir2 * glm::dot(v2, dir2)), 0, 1e-5f);
    const Vector3 dir3 = Normalized(Vector3(1, 2, -2));
    const Vector3 v3 = MoveTowards(dir3 * c.current, dir3 * c.target, c.delta);
    EXPECT_NEAR(glm::dot(v3, dir3), c.expected, 1e-5f);
  }
  // Landing returns the target itself, not a near miss.
  const Vector3 target(0.1f, 0.2f, 0.3f);
  EXPECT_EQ(MoveTowards(Vector3(0.1f, 0.2f, 0.25f), target, 0.05f), target);
  EXPECT_EQ(MoveTowards(Vector2(7, 7), Vector2(7.3f, 7), 1), Vector2(7.3f, 7));
}

TEST(ApproximatelyTest, PointsWithinATinyDistanceAndFloatsWithinARelativeEpsilon) {
  EXPECT_TRUE(Approximately(Vector2(1, 2), Vector2(1 + 5e-6f, 2)));
  EXPECT_FALSE(Approximately(Vector2(1, 2), Vector2(1 + 2e-5f, 2)));
  EXPECT_TRUE(Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3 + 5e-6f)));
  EXPECT_FALSE(Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3 + 2e-5f)));  // z counts for 3-vectors

  const struct {
    float a, b;
    bool same;
  } cases[] = {
      {1, 1, true},
      {0, 0, true},
      {1, 1 + 5e-7f, true},
      {1, 1 + 5e-6f, false},
      {1e6f, 1e6f + 0.5f, true},
      {1e6f, 1e6f + 2, false},
      {-3, 3, false},
      {0, 5e-7f, true},
      {0, 1e-5f, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Approximately(c.a, c.b), c.same) << c.a << " and " << c.b;
    EXPECT_EQ(Approximately(c.b, c.a), c.same) << c.b << " and " << c.a;
  }
}

TEST(NormalizedTest, UnitLengthOrZeroBelowTheThreshold) {
  EXPECT_NEAR(glm::length(Normalized(Vector2(3, 4))), 1, 1e-6f);
  EXPECT_EQ(Normalized(Vector2(3, 4)), Vector2(0.6f, 0.8f));
  EXPECT_EQ(Normalized(Vector2(1e-5f, 0)), Vector2(0));  // at the threshold: zero
  EXPECT_EQ(Normalized(Vector2(0, 0)), Vector2(0));
  EXPECT_NEAR(Normalized(Vector2(0, -1.1e-5f)).y, -1, 1e-6f);
  EXPECT_NEAR(glm::length(Normalized(Vector3(1, 2, 2))), 1, 1e-6f);
  EXPECT_EQ(Normalized(Vector3(0, 5e-6f, 5e-6f)), Vector3(0));
}

// AngleZ reads back the angle RotationZ was given, in (-180, 180], for any number of turns.
TEST(RotationTest, AnglesAboutZRoundTripIntoTheHalfOpenRange) {
  const struct {
    float degrees, angle;
  } cases[] = {
      {0, 0},     {45, 45},   {-90, -90}, {179.5f, 179.5f}, {180, 180}, {-180, 180},
      {270, -90}, {-270, 90}, {360, 0},   {540, 180},       {725, 5},   {-725, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + " degrees");
    const float angle = AngleZ(RotationZ(c.degrees));
    EXPECT_GT(angle, -180.0f);
    EXPECT_LE(angle, 180.0f + 1e-3f);
    EXPECT_NEAR(angle, c.angle, 1e-3f);
    // The opposite quaternion is the same rotation (at 180 it may read as a hair above -180).
    EXPECT_NEAR(std::remainder(AngleZ(-RotationZ(c.degrees)) - c.angle, 360.0f), 0, 1e-3f);
  }
  // The rotation turns x toward y for positive angles.
  const Vector3 turned = RotationZ(90) * Vector3(1, 0, 0);
  EXPECT_NEAR(turned.x, 0, 1e-6f);
  EXPECT_NEAR(turned.y, 1, 1e-6f);
}

TEST(RotationTest, SlerpTakesTheShortWayAndClampsItsProgress) {
  EXPECT_NEAR(AngleZ(Slerp(RotationZ(10), RotationZ(50), 0.25f)), 20, 1e-3f);
  EXPECT_NEAR(std::fabs(AngleZ(Slerp(RotationZ(170), RotationZ(-170), 0.5f))), 180, 1e-3f);  // through 180, not 0
  EXPECT_NEAR(AngleZ(Slerp(RotationZ(10), RotationZ(-20), 2)), -20, 1e-3f);
  EXPECT_NEAR(AngleZ(Slerp(RotationZ(10), RotationZ(-20), -1)), 10, 1e-3f);
  EXPECT_NEAR(glm::length(Slerp(RotationZ(33), RotationZ(140), 0.7f)), 1, 1e-6f);
}

TEST(LerpTest, ClampedAndUnclamped) {
  EXPECT_FLOAT_EQ(Lerp(2, 6, 0.25f), 3);
  EXPECT_FLOAT_EQ(Lerp(2, 6, 1.5f), 6);
  EXPECT_FLOAT_EQ(Lerp(2, 6, -1), 2);
  EXPECT_FLOAT_EQ(LerpUnclamped(2, 6, 1.5f), 8);
  EXPECT_FLOAT_EQ(LerpUnclamped(2, 6, -1), -2);
  EXPECT_FLOAT_EQ(Clamp01(-0.1f), 0);
  EXPECT_FLOAT_EQ(Clamp01(0.4f), 0.4f);
  EXPECT_FLOAT_EQ(Clamp01(7), 1);
  EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 0.5f, 0.2f, 1), 0.5f), Color(0.5f, 0.25f, 0.1f, 0.5f));
  EXPECT_EQ(Lerp(Color::Black(), Color::White(), 3), Color::White());
  EXPECT_EQ(Lerp(Color::Black(), Color::White(), -3), Color::Black());
}

TEST(ColorTest, ReadsHexTextAndLeavesTheColourAloneOnBadText) {
  const struct {
    const char* text;
    bool ok;
    Color color;
  } cases[] = {
      {"#FF8000", true, {1, 128 / 255.0f, 0, 1}},
      {"#ff800080", true, {1, 128 / 255.0f, 0, 128 / 255.0f}},
      {"#000000", true, {0, 0, 0, 1}},
      {"#FFFFFF00", true, {1, 1, 1, 0}},
      {"#aBcDeF", true, {171 / 255.0f, 205 / 255.0f, 239 / 255.0f, 1}},
      {"FF8000", false, {}},      // no hash
      {"#FF800", false, {}},      // five digits
      {"#FF80000", false, {}},    // seven digits
      {"#FF8000001", false, {}},  // nine digits
      {"#GG8000", false, {}},     // not hex
      {"#FF 000", false, {}},
      {"#", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    Color out(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(Color::FromHex(c.text, out), c.ok);
    EXPECT_EQ(out, c.ok ? c.color : Color(0.1f, 0.2f, 0.3f, 0.4f));
  }
  Color out = Color::Red();
  EXPECT_FALSE(Color::FromHex(nullptr, out));
  EXPECT_EQ(out, Color::Red());
}

TEST(ColorTest, EqualityIsApproximateAndTintsMultiply) {
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f), Color(0.5f + 1e-6f, 0.5f, 0.5f));
  EXPECT_NE(Color(0.5f, 0.5f, 0.5f), Color(0.5f + 1e-4f, 0.5f, 0.5f));
  EXPECT_NE(Color(1, 1, 1, 1), Color(1, 1, 1, 0.99f));  // alpha counts
  EXPECT_EQ(Color(1, 0.5f, 0.2f, 0.5f) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.5f, 0.25f, 0.2f, 0.25f));
  EXPECT_EQ(Color::Clear(), Color(0, 0, 0, 0));
}

TEST(RectTest, EdgesContainButOnlyRealOverlapsCount) {
  const Rect r(1, 2, 4, 3);  // x 1..5, y 2..5
  EXPECT_EQ(r.center(), Vector2(3, 3.5f));
  EXPECT_EQ(r.size(), Vector2(4, 3));
  EXPECT_FLOAT_EQ(r.xMax(), 5);
  EXPECT_FLOAT_EQ(r.yMax(), 5);
  const struct {
    Vector2 p;
    bool inside;
  } points[] = {{{3, 3}, true}, {{1, 2}, true}, {{5, 5}, true}, {{5.01f, 3}, false}, {{3, 1.99f}, false}};
  for (const auto& c : points) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;

  const struct {
    Rect other;
    bool overlaps;
    Rect intersection;
  } others[] = {
      {{4, 4, 2, 2}, true, {4, 4, 1, 1}},    // a corner
      {{2, 3, 1, 1}, true, {2, 3, 1, 1}},    // inside
      {{0, 0, 10, 10}, true, {1, 2, 4, 3}},  // around it
      {{5, 2, 1, 3}, false, {5, 2, 0, 3}},   // touching the right edge only
      {{1, 5, 4, 1}, false, {1, 5, 4, 0}},   // touching the top edge only
      {{8, 8, 1, 1}, false, {8, 8, 0, 0}},   // apart: an empty rectangle
  };
  for (const auto& c : others) {
    SCOPED_TRACE(std::to_string(c.other.x) + "," + std::to_string(c.other.y));
    EXPECT_EQ(r.Overlaps(c.other), c.overlaps);
    EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
    EXPECT_EQ(r.Intersect(c.other), c.intersection);
  }
}

}  // namespace
