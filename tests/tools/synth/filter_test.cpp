// Filters: where their corners sit, what they let through, and that sweeps stay stable.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/synth/analysis.h"
#include "tools/synth/filter.h"
#include "tools/synth/signal.h"

using namespace game::synth;

namespace {

// The steady-state gain (dB) of `filter` for a sine at `hz`, after it has settled.
template <typename Filter>
double GainDb(Filter filter, double hz) {
  const std::size_t settle = SecondsToSamples(0.2), measure = SecondsToSamples(0.2);
  double in = 0.0, out = 0.0;
  for (std::size_t i = 0; i < settle + measure; ++i) {
    const double x = std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kSampleRate);
    const double y = filter.Process(static_cast<float>(x));
    if (i >= settle) {
      in += x * x;
      out += y * y;
    }
  }
  return 10.0 * std::log10(out / in);
}

struct Response {
  double hz, lowDb, highDb;
};

TEST(OnePoleTest, LowPassHasItsCornerWhereAskedAndFallsSixDbPerOctave) {
  const Response points[] = {
      {50.0, -0.1, 0.0},     // well below the corner: untouched
      {1000.0, -3.3, -2.7},  // the corner
      {8000.0, -18.5, -17.0},
  };
  for (const Response& r : points) {
    SCOPED_TRACE(r.hz);
    const double g = GainDb(OnePoleLowPass(1000.0), r.hz);
    EXPECT_GE(g, r.lowDb);
    EXPECT_LE(g, r.highDb);
  }
}

TEST(OnePoleTest, HighPassBlocksDcAndPassesTheTop) {
  OnePoleHighPass filter(20.0);
  float y = 1.0f;
  for (int i = 0; i < kSampleRate; ++i) y = filter.Process(0.5f);
  EXPECT_NEAR(y, 0.0f, 1e-4f);
  EXPECT_GT(GainDb(OnePoleHighPass(20.0), 1000.0), -0.1);
  EXPECT_LT(GainDb(OnePoleHighPass(1000.0), 100.0), -19.0);
}

TEST(StateVariableFilterTest, EachModeMatchesItsTwoPoleResponse) {
  // The filter is the analogue two-pole filter mapped by the bilinear transform, so at any
  // frequency its gain is the analogue gain at the pre-warped frequency.
  const double cutoff = 1000.0, k = 2.0;  // no resonance
  const auto warped = [&](double hz) {
    return std::tan(std::numbers::pi * hz / kSampleRate) / std::tan(std::numbers::pi * cutoff / kSampleRate);
  };
  const auto expected = [&](FilterMode mode, double hz) {
    const double w = warped(hz);
    const double denominator = std::hypot(1.0 - w * w, k * w);
    const double numerator = mode == FilterMode::LowPass ? 1.0 : mode == FilterMode::BandPass ? w : w * w;
    return 20.0 * std::log10(numerator / denominator);
  };
  for (FilterMode mode : {FilterMode::LowPass, FilterMode::BandPass, FilterMode::HighPass}) {
    for (double hz : {125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0}) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " at " << hz << " Hz");
      EXPECT_NEAR(GainDb(StateVariableFilter(mode, cutoff, 0.0), hz), expected(mode, hz), 0.3);
    }
  }
  // Spot checks of the formula itself: -6 dB at the corner, 12 dB per octave far out.
  EXPECT_NEAR(expected(FilterMode::LowPass, 1000.0), -6.02, 0.01);
  EXPECT_NEAR(expected(FilterMode::LowPass, 8000.0) - expected(FilterMode::LowPass, 4000.0), -12.0, 1.5);
}

TEST(StateVariableFilterTest, ResonanceLiftsTheCutoff) {
  const double flat = GainDb(StateVariableFilter(FilterMode::LowPass, 1000.0, 0.0), 1000.0);
  const double ringing = GainDb(StateVariableFilter(FilterMode::LowPass, 1000.0, 0.8), 1000.0);
  EXPECT_GT(ringing, flat + 10.0);
}

TEST(StateVariableFilterTest, StaysBoundedUnderFastSweepsAtFullResonance) {
  StateVariableFilter filter(FilterMode::LowPass, 100.0, 0.98);
  double peak = 0.0;
  for (int i = 0; i < kSampleRate; ++i) {
    // Sweep the cutoff across the whole range 50 times a second.
    const double hz = 20.0 * std::pow(1000.0, 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 50.0 * i / kSampleRate));
    filter.Set(hz, 0.98);
    const float x = (i / 40) % 2 == 0 ? 1.0f : -1.0f;
    peak = std::max(peak, static_cast<double>(std::abs(filter.Process(x))));
  }
  EXPECT_TRUE(std::isfinite(peak));
  EXPECT_LT(peak, 100.0);
}

}  // namespace
