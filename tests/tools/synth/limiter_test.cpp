// The limiter: the ceiling holds for any input, quiet audio passes untouched, the gain moves
// smoothly, and a loop's gain is continuous across its seam.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tools/synth/analysis.h"
#include "tools/synth/limiter.h"
#include "tools/synth/oscillator.h"
#include "tools/synth/signal.h"

using namespace game::synth;

namespace {

Signal Sine(double hz, double seconds, double gain) {
  Signal out(SecondsToSamples(seconds));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(gain * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kSampleRate));
  return out;
}

struct LoudCase {
  std::string name;
  Signal signal;
};

std::vector<LoudCase> LoudSignals() {
  std::vector<LoudCase> cases;
  cases.push_back({"sine 6 dB over full scale", Sine(220.0, 0.5, 2.0)});
  Signal spike(SecondsToSamples(0.3), 0.0f);
  spike[spike.size() / 2] = 4.0f;
  cases.push_back({"lone spike", spike});
  Signal edges = Sine(440.0, 0.3, 0.3);
  edges.front() = 3.0f;  // peaks on the very first and last samples, where the look-ahead runs out
  edges.back() = -3.0f;
  cases.push_back({"peaks at both ends", edges});
  Signal noise(SecondsToSamples(0.5));
  Noise source(5);
  for (float& x : noise) x = 3.0f * source.Next();
  cases.push_back({"loud noise", noise});
  Signal bursts = Sine(100.0, 1.0, 0.2);
  for (std::size_t i = 0; i < bursts.size(); ++i)
    if ((i / 2000) % 5 == 0) bursts[i] *= 12.0f;
  cases.push_back({"bursts over a quiet bed", bursts});
  return cases;
}

TEST(LimiterTest, NoSampleEverPassesTheCeiling) {
  const LimiterSettings settings;  // -1.5 dBFS
  for (bool loop : {false, true}) {
    for (LoudCase& c : LoudSignals()) {
      SCOPED_TRACE(c.name + (loop ? " (loop)" : ""));
      Limit(c.signal, settings, loop);
      EXPECT_LE(PeakDb(c.signal), settings.ceilingDb + 1e-4);
    }
  }
}

TEST(LimiterTest, QuietAudioPassesUntouched) {
  const Signal original = Sine(330.0, 0.3, 0.5);  // -6 dBFS, under the ceiling
  for (bool loop : {false, true}) {
    Signal signal = original;
    Limit(signal, LimiterSettings{}, loop);
    EXPECT_EQ(signal, original) << (loop ? "loop" : "one-shot");
  }
}

TEST(LimiterTest, GainRampsInBeforeAPeakAndRecoversAfterIt) {
  // A steady quiet tone with one loud moment in the middle.
  Signal signal(SecondsToSamples(1.0), 0.25f);
  const std::size_t peakAt = signal.size() / 2;
  signal[peakAt] = 2.5f;  // needs 20 dB less
  LimiterSettings settings;
  Limit(signal, settings);
  const std::size_t lookahead = SecondsToSamples(settings.lookaheadSeconds);
  // Untouched well before the look-ahead window, then a smooth ramp down to the peak.
  EXPECT_FLOAT_EQ(signal[peakAt - lookahead - 10], 0.25f);
  for (std::size_t i = peakAt - lookahead; i < peakAt; ++i) {
    EXPECT_LE(signal[i], signal[i - 1] + 1e-7f) << i;
    // A box average of gains in [0, 1] can fall at most 1 / lookahead per sample: no sudden step.
    EXPECT_LE(signal[i - 1] - signal[i], 0.25f * 1.001f / static_cast<float>(lookahead)) << i;
  }
  EXPECT_LE(std::abs(signal[peakAt]), DbToGain(settings.ceilingDb) + 1e-5);
  // Recovering: still held down a release time later, close to unity after several.
  const std::size_t release = SecondsToSamples(settings.releaseSeconds);
  EXPECT_LT(signal[peakAt + lookahead + release], 0.25f * 0.8f);
  EXPECT_GT(signal[peakAt + lookahead + 6 * release], 0.25f * 0.99f);
}

TEST(LimiterTest, LoopGainIsContinuousAcrossTheSeam) {
  // One period of a loop with a loud moment on one side of the seam: when the loop repeats, the
  // other side must already (or still) be turned down, exactly as if the audio were continuous.
  for (bool loudAtEnd : {true, false}) {
    SCOPED_TRACE(loudAtEnd ? "loud just before the seam" : "loud just after the seam");
    Signal signal(SecondsToSamples(0.5), 0.2f);
    const std::size_t loud = 60;
    for (std::size_t i = 0; i < loud; ++i) signal[loudAtEnd ? signal.size() - 1 - i : i] = 2.0f;
    Limit(signal, LimiterSettings{}, true);
    const float last = signal.back() / (loudAtEnd ? 2.0f : 0.2f);
    const float first = signal.front() / (loudAtEnd ? 0.2f : 2.0f);
    EXPECT_NEAR(first, last, 0.01f);
    EXPECT_LT(first, 0.5f);  // the loud side really was turned down, on both sides of the seam
  }
}

TEST(LimiterTest, EmptySignalIsFine) {
  Signal empty;
  Limit(empty, LimiterSettings{});
  Limit(empty, LimiterSettings{}, true);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
