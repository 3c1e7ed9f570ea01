// The 32 navigation easing curves at their ends, a quarter and the midpoint, each value worked
// out from its formula; the curves' mapping onto other ranges; and the lookup's fallback.
#include <gtest/gtest.h>

#include <iterator>

#include "navigation/tweener.h"

using game::Tweener;
using EaseType = Tweener::EaseType;

namespace {

// Checks the curves returned by Tweener::GetEasingFunction, each called with a start, an end and a
// time. One test walks a table of expected values in enum order; the others pin what happens at
// exact ends, outside the 0 to 1 time range and for unknown types. Both ends are table columns
// because not every curve meets them: easeInExpo starts at 0.0009765625 and easeOutExpo stops at
// 0.999023438.
struct Row {
  EaseType type;
  // The quarter is needed beside the midpoint: every in-out curve gives 0.5 halfway, and only the
  // quarter separates quad (0.125) from cubic (0.0625).
  float at0, atQuarter, atHalf, at1;
};

// f(t) for start 0 and end 1.
const Row kTable[] = {
    {EaseType::easeInQuad, 0, 0.0625, 0.25, 1},
    {EaseType::easeOutQuad, 0, 0.4375, 0.75, 1},
    {EaseType::easeInOutQuad, 0, 0.125, 0.5, 1},
    {EaseType::easeInCubic, 0, 0.015625, 0.125, 1},
    {EaseType::easeOutCubic, 0, 0.578125, 0.875, 1},
    {EaseType::easeInOutCubic, 0, 0.0625, 0.5, 1},
    {EaseType::easeInQuart, 0, 0.00390625, 0.0625, 1},
    {EaseType::easeOutQuart, 0, 0.68359375, 0.9375, 1},
    {EaseType::easeInOutQuart, 0, 0.03125, 0.5, 1},
    {EaseType::easeInQuint, 0, 0.0009765625, 0.03125, 1},
    {EaseType::easeOutQuint, 0, 0.762695312, 0.96875, 1},
    {EaseType::easeInOutQuint, 0, 0.015625, 0.5, 1},
    {EaseType::easeInSine, 0, 0.0761204675, 0.292893219, 1},
    {EaseType::easeOutSine, 0, 0.382683432, 0.707106781, 1},
    {EaseType::easeInOutSine, 0, 0.146446609, 0.5, 1},
    {EaseType::easeInExpo, 0.0009765625, 0.00552427173, 0.03125, 1},
    {EaseType::easeOutExpo, 0, 0.823223305, 0.96875, 0.999023438},
    {EaseType::easeInOutExpo, 0.00048828125, 0.015625, 0.5, 0.999511719},
    {EaseType::easeInCirc, 0, 0.0317541634, 0.133974596, 1},
    {EaseType::easeOutCirc, 0, 0.661437828, 0.866025404, 1},
    {EaseType::easeInOutCirc, 0, 0.0669872981, 0.5, 1},
    {EaseType::linear, 0, 0.25, 0.5, 1},
    {EaseType::spring, 0, 0.663336709, 1.0510158, 1},
    {EaseType::easeInBounce, 0, 0.02734375, 0.234375, 1},
    {EaseType::easeOutBounce, 0, 0.47265625, 0.765625, 1},
    {EaseType::easeInOutBounce, 0, 0.1171875, 0.5, 1},
    {EaseType::easeInBack, 0, -0.0641365625, -0.0876975, 1},
    {EaseType::easeOutBack, 0, 0.817409688, 1.0876975, 1},
    {EaseType::easeInOutBack, 0, -0.0996818437, 0.5, 1},
    {EaseType::easeInElastic, 0, -0.00552427173, -0.015625, 1},
    {EaseType::easeOutElastic, 0, 0.911611652, 1.015625, 1},
    {EaseType::easeInOutElastic, 0, -0.0078125, 0.5, 1},
};

TEST(EasingTest, EveryCurveFollowsItsFormula) {
  // A curve added to the enum without a row here stops the test instead of going unchecked.
  ASSERT_EQ(std::size(kTable), static_cast<size_t>(Tweener::kEaseTypeCount));
  for (size_t i = 0; i < std::size(kTable); ++i) {
    const Row& row = kTable[i];
    SCOPED_TRACE(testing::Message() << "ease type " << static_cast<int>(row.type));
    EXPECT_EQ(static_cast<size_t>(row.type), i);  // the table follows the enum's numbering
    auto f = Tweener::GetEasingFunction(row.type);
    EXPECT_NEAR(f(0, 1, 0), row.at0, 1e-5);
    EXPECT_NEAR(f(0, 1, 0.25f), row.atQuarter, 1e-5);
    EXPECT_NEAR(f(0, 1, 0.5f), row.atHalf, 1e-5);
    EXPECT_NEAR(f(0, 1, 1), row.at1, 1e-5);
    // Every curve is start + (end - start) * f(t) on any range, reversed ones included.
    EXPECT_NEAR(f(10, -30, 0.5f), 10 - 40 * row.atHalf, 1e-4);
    // The span from 10 to -30 is -40, so easeOutExpo ends near -29.961 rather than -30. The
    // tolerance is wider than above because the span also multiplies rounding errors.
    EXPECT_NEAR(f(10, -30, 1), 10 - 40 * row.at1, 1e-4);
  }
}

TEST(EasingTest, ExpoHasNoSpecialCaseAtItsEnds) {
  auto in = Tweener::GetEasingFunction(EaseType::easeInExpo);
  auto out = Tweener::GetEasingFunction(EaseType::easeOutExpo);
  // A range of 1024 turns the gap of 2^-10 into a whole unit: easeInExpo starts at 1 instead of 0,
  // and easeOutExpo ends at 1023 instead of 1024.
  EXPECT_FLOAT_EQ(in(0, 1024, 0), 1);
  EXPECT_FLOAT_EQ(out(0, 1024, 1), 1023);
}

TEST(EasingTest, ElasticCurvesHitTheirEndsExactly) {
  for (EaseType type : {EaseType::easeInElastic, EaseType::easeOutElastic, EaseType::easeInOutElastic}) {
    auto f = Tweener::GetEasingFunction(type);
    // Compared without tolerance, since the table would let an end that is off by less than 1e-5
    // pass.
    EXPECT_EQ(f(3, 7, 0), 3);
    EXPECT_EQ(f(3, 7, 1), 7);
  }
}

TEST(EasingTest, OnlyLinearAndSpringClampTime) {
  auto lin = Tweener::GetEasingFunction(EaseType::linear);
  auto spring = Tweener::GetEasingFunction(EaseType::spring);
  auto quad = Tweener::GetEasingFunction(EaseType::easeInQuad);
  EXPECT_EQ(lin(0, 1, 1.5f), 1);
  EXPECT_EQ(lin(0, 1, -0.5f), 0);
  EXPECT_EQ(spring(0, 1, 2), spring(0, 1, 1));
  // Time is not limited here: 2 squared gives 4, four times the end value. A caller that must not
  // run past the end has to limit the time itself.
  EXPECT_FLOAT_EQ(quad(0, 1, 2), 4);
}

TEST(EasingTest, OutBackOvershootsAtTheMidpoint) {
  EXPECT_NEAR(Tweener::GetEasingFunction(EaseType::easeOutBack)(0, 1, 0.5f), 1.0877f, 1e-4);
}

TEST(EasingTest, ValuesOutsideTheTableGiveLinear) {
  // The table covers 0 to 31, so -1 and 32 are the nearest values outside it on either side.
  for (int value : {-1, 32, 1000}) {
    auto f = Tweener::GetEasingFunction(static_cast<EaseType>(value));
    EXPECT_FLOAT_EQ(f(0, 1, 0.3f), 0.3f);
    // Time 1.7 giving 1 shows that the fallback is the clamping linear curve; a plain pass-through
    // would give 1.7.
    EXPECT_FLOAT_EQ(f(0, 1, 1.7f), 1);
  }
}

}  // namespace
