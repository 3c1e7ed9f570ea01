// Keyframe curves and sampling: straight, held and eased segments, and the values before the
// first key and after the last.
#include <gtest/gtest.h>

#include "platform/skeleton/animation.h"
#include "platform/skeleton/curve.h"

using namespace platform;

namespace {

TEST(CurveTest, LinearAndSteppedSegments) {
  EXPECT_FLOAT_EQ(Curve::Linear().Apply(0.3f), 0.3f);
  // A stepped segment keeps the earlier value until the very end and jumps only at 1.
  EXPECT_FLOAT_EQ(Curve::Stepped().Apply(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Curve::Stepped().Apply(0.999f), 0.0f);
  EXPECT_FLOAT_EQ(Curve::Stepped().Apply(1.0f), 1.0f);
}

// One curve with its two control points, the position along the segment and the eased value
// expected there. The end points are fixed at (0, 0) and (1, 1).
struct BezierCase {
  const char* name;
  float cx1, cy1, cx2, cy2, percent, expected;
};

// Reference values from solving the same cubic to double precision (the first is the common
// "ease" curve at its midpoint).
TEST(CurveTest, BezierMatchesReferenceValues) {
  // The overshoot case has control heights outside 0 to 1, so its result may exceed 1. With both
  // controls on the diagonal the curve is a straight line and returns its input.
  const BezierCase cases[] = {
      {"ease", 0.25f, 0.1f, 0.25f, 1.0f, 0.5f, 0.8024034f},
      {"ease-in-out", 0.42f, 0.0f, 0.58f, 1.0f, 0.25f, 0.1291619f},
      {"ease-in", 0.42f, 0.0f, 1.0f, 1.0f, 0.5f, 0.3153568f},
      {"overshoot", 0.68f, -0.55f, 0.27f, 1.55f, 0.9f, 1.0626954f},
      {"controls on the diagonal", 0.2f, 0.2f, 0.8f, 0.8f, 0.37f, 0.37f},
  };
  for (const BezierCase& c : cases) {
    EXPECT_NEAR(Curve::Bezier(c.cx1, c.cy1, c.cx2, c.cy2).Apply(c.percent), c.expected, 1e-4f) << c.name;
  }
}

// x = 1 - (1 - t)^3 flattens out at the end, where Newton steps stall; y = t^3.
TEST(CurveTest, BezierSolvesWhereTheTimeCurveFlattens) {
  const Curve flat = Curve::Bezier(1.0f, 0.0f, 1.0f, 0.0f);
  // For x = 0.999, (1 - t)^3 is 0.001, so t is 0.9 and y is 0.729. For x = 0.5, t is about 0.2063
  // and y about 0.00878.
  EXPECT_NEAR(flat.Apply(0.999f), 0.729f, 1e-3f);
  EXPECT_NEAR(flat.Apply(0.5f), 0.0087798f, 1e-4f);
}

TEST(CurveTest, BezierNeverRunsBackwardsInTime) {
  const Curve easeInOut = Curve::Bezier(0.42f, 0.0f, 0.58f, 1.0f);
  float previous = 0;
  for (int i = 1; i <= 100; ++i) {
    const float v = easeInOut.Apply(static_cast<float>(i) / 100.0f);
    EXPECT_GE(v, previous) << "at " << i;
    previous = v;
  }
  // The curve must also arrive at exactly 1, so that the segment joins the next key without a
  // jump.
  EXPECT_FLOAT_EQ(previous, 1.0f);
}

TEST(SampleKeysTest, InterpolatesBetweenKeysByTheEarlierKeysCurve) {
  const std::vector<Keyframe<float>> keys = {
      {0.0f, 10.0f, Curve::Linear()},
      {1.0f, 20.0f, Curve::Stepped()},
      {2.0f, 40.0f, Curve::Bezier(0.42f, 0.0f, 0.58f, 1.0f)},
      {3.0f, 80.0f, Curve::Linear()},
  };
  EXPECT_FLOAT_EQ(SampleKeys(keys, 0.5f), 15.0f);
  // At a key's own time its value applies, not the end of the segment before it.
  EXPECT_FLOAT_EQ(SampleKeys(keys, 1.0f), 20.0f);
  EXPECT_FLOAT_EQ(SampleKeys(keys, 1.99f), 20.0f);  // held until the next key
  EXPECT_FLOAT_EQ(SampleKeys(keys, 2.0f), 40.0f);
  // A quarter of the way from 40 to 80, the eased fraction is 0.129 and not 0.25, which gives
  // about 45.17.
  EXPECT_NEAR(SampleKeys(keys, 2.25f), 40.0f + 40.0f * 0.1291619f, 1e-3f);
  EXPECT_FLOAT_EQ(SampleKeys(keys, 3.0f), 80.0f);
}

TEST(SampleKeysTest, HoldsTheFirstKeyBeforeItAndTheLastAfterIt) {
  const std::vector<Keyframe<Vector2>> keys = {{0.5f, {1, 2}, Curve()}, {1.0f, {3, 4}, Curve()}};
  EXPECT_EQ(SampleKeys(keys, 0.0f), Vector2(1, 2));
  EXPECT_EQ(SampleKeys(keys, 5.0f), Vector2(3, 4));
  const std::vector<Keyframe<float>> single = {{0.3f, 7.0f, Curve()}};
  EXPECT_FLOAT_EQ(SampleKeys(single, 0.0f), 7.0f);
  EXPECT_FLOAT_EQ(SampleKeys(single, 1.0f), 7.0f);
}

TEST(SampleKeysTest, KeysAtTheSameTimeJumpToTheLaterValue) {
  // Two keys share time 1. Just before it the value still heads for the first of them, 1, and at 1
  // the second one's 5 applies.
  const std::vector<Keyframe<float>> keys = {{0, 0, Curve()}, {1, 1, Curve()}, {1, 5, Curve()}, {2, 5, Curve()}};
  EXPECT_FLOAT_EQ(SampleKeys(keys, 0.999f), 0.999f);
  EXPECT_FLOAT_EQ(SampleKeys(keys, 1.0f), 5.0f);
}

TEST(SampleKeysTest, ColoursInterpolateEveryChannel) {
  const std::vector<Keyframe<Color>> keys = {{0, {1, 0, 0, 1}, Curve()}, {2, {0, 0, 1, 0}, Curve()}};
  const Color mid = SampleKeys(keys, 1.0f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  // Alpha is blended like the colour channels, here from 1 to 0.
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
}

}  // namespace
