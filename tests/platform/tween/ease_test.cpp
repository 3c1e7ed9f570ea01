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
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::OutBounce, 1 / 2.75f, 1.0f},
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
