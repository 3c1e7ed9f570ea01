// Easing curves: exact ends, known midpoints, the overshooting and bouncing shapes, and
// reading eases by name from data.
#include <gtest/gtest.h>

#include <string>

#include "platform/tween/ease.h"

using namespace platform;

namespace {

constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  ASSERT_EQ(EnumNames<Ease>::names.size(), static_cast<size_t>(kEaseCount));
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(EnumNames<Ease>::names[static_cast<size_t>(i)]);
    EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f);
    // Close to the ends the curve is close to them too: no jump at either end.
    EXPECT_NEAR(ApplyEase(ease, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(ApplyEase(ease, 1 - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(EaseTest, KnownMidpoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},   {Ease::OutBounce, 1 / 2.75f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumNames<Ease>::names[static_cast<size_t>(c.ease)]) + " at " + std::to_string(c.t));
    EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, BackOvershootsAndElasticRings) {
  float outBackPeak = 0;
  float inBackLow = 0;
  float outElasticPeak = 0;
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100;
    outBackPeak = std::max(outBackPeak, ApplyEase(Ease::OutBack, t));
    inBackLow = std::min(inBackLow, ApplyEase(Ease::InBack, t));
    outElasticPeak = std::max(outElasticPeak, ApplyEase(Ease::OutElastic, t));
  }
  // The default overshoot passes the end by about a tenth.
  EXPECT_NEAR(outBackPeak, 1.0998f, 0.002f);
  EXPECT_NEAR(inBackLow, -0.0998f, 0.002f);
  EXPECT_GT(outElasticPeak, 1.1f);
  // A bigger overshoot swings further.
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.6f, 3.0f), ApplyEase(Ease::OutBack, 0.6f));
  EXPECT_FLOAT_EQ(ApplyEase(Ease::OutBack, 0.6f, 0.0f), ApplyEase(Ease::OutCubic, 0.6f));
}

TEST(EaseTest, OutBounceNeverPassesTheEnd) {
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000;
    EXPECT_LE(ApplyEase(Ease::OutBounce, t), 1.0f + 1e-6f) << t;
    EXPECT_GE(ApplyEase(Ease::OutBounce, t), 0.0f) << t;
  }
}

// The out-bounce lands on 1 four times: at 1/2.75, 2/2.75, 2.5/2.75 and 1. Between landings it
// rises to a bottom of 0.75, 0.9375 and 0.984375 halfway, and it is continuous at every landing.
TEST(EaseTest, EveryBounceLandsOnOneAndBottomsOutWhereItShould) {
  constexpr float d = 2.75f;
  const struct {
    float from, bottomAt, to, bottom;
  } bounces[] = {
      {1 / d, 1.5f / d, 2 / d, 0.75f},
      {2 / d, 2.25f / d, 2.5f / d, 0.9375f},
      {2.5f / d, 2.625f / d, 1.0f, 0.984375f},
  };
  EXPECT_NEAR(ApplyEase(Ease::OutBounce, 1 / d - 1e-4f), 1.0f, 1e-3f);  // the first fall lands
  EXPECT_NEAR(ApplyEase(Ease::OutBounce, 0.5f / d), 0.25f, 1e-5f);      // as t² × 7.5625
  for (const auto& b : bounces) {
    SCOPED_TRACE("bounce from " + std::to_string(b.from * d) + "/2.75");
    EXPECT_NEAR(ApplyEase(Ease::OutBounce, b.from + 1e-5f), 1.0f, 1e-3f);
    EXPECT_NEAR(ApplyEase(Ease::OutBounce, b.to - 1e-5f), 1.0f, 1e-3f);
    EXPECT_NEAR(ApplyEase(Ease::OutBounce, b.bottomAt), b.bottom, 1e-5f);
    // A parabola: halfway from the landing to the bottom it is a quarter of the height up.
    const float halfway = b.from + (b.bottomAt - b.from) / 2;
    EXPECT_NEAR(ApplyEase(Ease::OutBounce, halfway), b.bottom + (1 - b.bottom) / 4, 1e-5f);
    // Falls to the bottom, then rises again, never below it.
    float previous = 1;
    for (int i = 1; i < 50; ++i) {
      const float t = b.from + (b.to - b.from) * static_cast<float>(i) / 50;
      const float v = ApplyEase(Ease::OutBounce, t);
      EXPECT_GE(v, b.bottom - 1e-6f) << t;
      if (t < b.bottomAt - 1e-4f) {
        EXPECT_LE(v, previous + 1e-6f) << t;
      } else if (t > b.bottomAt + 1e-4f) {
        EXPECT_GE(v, previous - 1e-6f) << t;
      }
      previous = v;
    }
  }
  // The in and in-out forms are built from it: their bounces sit at the mirrored places.
  EXPECT_NEAR(ApplyEase(Ease::InBounce, 1 - 2.625f / d), 1 - 0.984375f, 1e-5f);
  EXPECT_NEAR(ApplyEase(Ease::InOutBounce, (1 + 2.25f / d) / 2), (1 + 0.9375f) / 2, 1e-5f);
}

TEST(EaseTest, InAndOutMirrorEachOther) {
  const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
                           {Ease::InSine, Ease::OutSine},     {Ease::InExpo, Ease::OutExpo},
                           {Ease::InCirc, Ease::OutCirc},     {Ease::InBack, Ease::OutBack},
                           {Ease::InBounce, Ease::OutBounce}, {Ease::InElastic, Ease::OutElastic}};
  for (const auto& pair : pairs) {
    for (float t : {0.1f, 0.37f, 0.5f, 0.81f}) {
      EXPECT_NEAR(ApplyEase(pair[0], t), 1 - ApplyEase(pair[1], 1 - t), 1e-5f)
          << EnumNames<Ease>::names[static_cast<size_t>(pair[0])] << " at " << t;
    }
  }
}

}  // namespace
