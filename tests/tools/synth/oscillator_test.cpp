// Oscillators: pitch by zero crossings, clean starts, band limiting, and seeded noise.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/synth/analysis.h"
#include "tools/synth/oscillator.h"
#include "tools/synth/signal.h"

using namespace game::synth;

namespace {

// Renders oscillator and noise output sample by sample and measures it instead of comparing it
// with stored waveforms. Play takes its oscillator by value, so a tone starts from the state
// passed in and the caller's copy does not move. Most tones last one second, so a whole-hertz
// frequency completes whole cycles; PowerAt relies on that to read one frequency cleanly, and
// AliasedShareDb subtracts such readings from the total power. The noise tests draw from their
// generators directly and check repeatability and statistics.
Signal Play(Oscillator oscillator, double hz, std::size_t samples) {
  Signal out(samples);
  for (float& x : out) x = oscillator.Next(hz);
  return out;
}

// Power at exactly `hz` (an amplitude-A sine reads A^2 / 2), by the Goertzel recurrence.
double PowerAt(const Signal& signal, double hz) {
  const double w = 2.0 * std::numbers::pi * hz / kSampleRate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (float x : signal) {
    // A resonator tuned to `hz`: only the last two states are kept, so no complex arithmetic or
    // stored spectrum is needed.
    const double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double magnitude2 = s1 * s1 + s2 * s2 - c * s1 * s2;
  const double n = static_cast<double>(signal.size());
  // Over whole cycles a sine of amplitude A gives a magnitude of A * n / 2, so this scaling turns
  // its square into A^2 / 2.
  return 2.0 * magnitude2 / (n * n);
}

// The share of a one-second tone's power (in dB) that is not at its harmonics below Nyquist:
// everything else is aliasing folded back from above.
double AliasedShareDb(const Signal& second, double hz) {
  double total = 0.0;
  for (float x : second) total += static_cast<double>(x) * x;
  total /= static_cast<double>(second.size());
  double harmonic = 0.0;
  for (double f = hz; f < kSampleRate / 2.0; f += hz) harmonic += PowerAt(second, f);
  // Rounding can push the harmonic sum slightly past the total; the floor keeps the logarithm's
  // argument positive.
  return 10.0 * std::log10(std::max(total - harmonic, 1e-12) / total);
}

TEST(OscillatorTest, EveryWaveSoundsAtTheRequestedFrequency) {
  for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
    for (double hz : {55.0, 261.63, 440.0, 1000.0, 3520.0}) {
      SCOPED_TRACE(testing::Message() << "wave " << static_cast<int>(wave) << " at " << hz << " Hz");
      const Signal tone = Play(Oscillator(wave), hz, kSampleRate);
      EXPECT_NEAR(ZeroCrossingHz(tone, 0, tone.size()), hz, hz * 0.002);
    }
  }
}

TEST(OscillatorTest, FollowsAFrequencyThatChangesEverySample) {
  Oscillator oscillator(Wave::Sine);
  Signal sweep(kSampleRate);
  // One oscillator runs through the change, and each half is then measured alone so neither
  // frequency blurs the other.
  for (std::size_t i = 0; i < sweep.size(); ++i) sweep[i] = oscillator.Next(i < sweep.size() / 2 ? 200.0 : 800.0);
  EXPECT_NEAR(ZeroCrossingHz(sweep, 0, sweep.size() / 2), 200.0, 1.0);
  EXPECT_NEAR(ZeroCrossingHz(sweep, sweep.size() / 2, sweep.size()), 800.0, 2.0);
}

TEST(OscillatorTest, SineAndTriangleStartAtZeroAndRiseSoNotesDoNotClick) {
  for (Wave wave : {Wave::Sine, Wave::Triangle}) {
    SCOPED_TRACE(static_cast<int>(wave));
    // A quarter cycle at 440 Hz is about 25 samples, so all eight lie on the first rise.
    const Signal tone = Play(Oscillator(wave), 440.0, 8);
    EXPECT_NEAR(tone[0], 0.0f, 1e-3f);
    EXPECT_GT(tone[1], tone[0]);
    EXPECT_GT(tone[2], tone[1]);
  }
}

TEST(OscillatorTest, WavesStayWithinFullScaleAndCarryNoOffset) {
  for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
    // A plain +1/-1 pulse that is high for a quarter of its cycle averages 0.25 - 0.75 = -0.5, so
    // the narrow width exposes an uncorrected offset.
    for (double width : {0.5, 0.25}) {
      SCOPED_TRACE(testing::Message() << "wave " << static_cast<int>(wave) << " width " << width);
      // 441 Hz divides the second exactly, so the mean is over whole cycles.
      const Signal tone = Play(Oscillator(wave, 0.0, width), 441.0, kSampleRate);
      double sum = 0.0;
      for (float x : tone) sum += x;
      EXPECT_NEAR(sum / static_cast<double>(tone.size()), 0.0, 0.01);
      EXPECT_LE(PeakDb(tone), 0.5);  // smoothing may overshoot a corner by a hair, never more
    }
  }
}

TEST(OscillatorTest, SmoothedCornersKeepHighNotesFarCleanerThanNaiveWaves) {
  // A high note whose upper harmonics lie far above Nyquist.
  const double hz = 2900.0;
  // At 44100 samples per second the eighth harmonic, 23200 Hz, folds to 20900 Hz, between the
  // multiples of 2900, so aliasing is not counted as harmonic power.
  Signal naiveSquare(kSampleRate), naiveSaw(kSampleRate), naiveTriangle(kSampleRate);
  for (std::size_t i = 0; i < naiveSquare.size(); ++i) {
    const double p = std::fmod(hz * static_cast<double>(i) / kSampleRate, 1.0);
    naiveSquare[i] = p < 0.5 ? 1.0f : -1.0f;
    naiveSaw[i] = static_cast<float>(2.0 * p - 1.0);
    // The quarter-cycle shift starts the triangle at zero and rising: p = 0 gives 0, p = 0.25
    // gives 1, p = 0.75 gives -1.
    const double q = std::fmod(p + 0.25, 1.0);
    naiveTriangle[i] = static_cast<float>(1.0 - 4.0 * std::abs(q - 0.5));
  }
  struct Case {
    Wave wave;
    const Signal* naive;
    double mostDb;  // the smoothed wave's aliasing may be at most this
  };
  const Case cases[] = {
      {Wave::Square, &naiveSquare, -25.0}, {Wave::Saw, &naiveSaw, -25.0}, {Wave::Triangle, &naiveTriangle, -45.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wave));
    const double smooth = AliasedShareDb(Play(Oscillator(c.wave), hz, kSampleRate), hz);
    const double naive = AliasedShareDb(*c.naive, hz);
    EXPECT_LT(smooth, c.mostDb);
    EXPECT_LT(smooth, naive - 8.0) << "naive " << naive << " dB";
  }
}

TEST(NoiseTest, SameSeedSameStreamOtherSeedOtherStream) {
  Noise a(42), b(42), c(43), zero(0);
  bool differs = false, zeroMoves = false;
  float firstOfZero = zero.Next();
  for (int i = 0; i < 1000; ++i) {
    const float x = a.Next();
    EXPECT_EQ(x, b.Next());
    // `|=` does not short-circuit, so `c` advances on every pass and stays in step with `a`.
    differs |= x != c.Next();
    zeroMoves |= zero.Next() != firstOfZero;
  }
  EXPECT_TRUE(differs);
  EXPECT_TRUE(zeroMoves);
}

TEST(NoiseTest, IsWhiteAndFillsTheRange) {
  Noise noise(7);
  // With this many samples the mean's standard error is about 0.0013, well inside the 0.01
  // tolerance, and the fixed seed makes the result repeatable.
  const int n = 200000;
  double sum = 0.0, squares = 0.0, lag = 0.0, previous = 0.0;
  float low = 1.0f, high = -1.0f;
  for (int i = 0; i < n; ++i) {
    const float x = noise.Next();
    sum += x;
    squares += static_cast<double>(x) * x;
    lag += x * previous;
    previous = x;
    low = std::min(low, x);
    high = std::max(high, x);
  }
  EXPECT_NEAR(sum / n, 0.0, 0.01);
  EXPECT_NEAR(squares / n, 1.0 / 3.0, 0.01);  // variance of a uniform [-1, 1)
  EXPECT_NEAR(lag / n, 0.0, 0.01);            // neighbours are uncorrelated
  EXPECT_GE(low, -1.0f);
  EXPECT_LT(high, 1.0f);
  // About 1000 of the 200000 samples should fall in each outer band of width 0.01.
  EXPECT_LT(low, -0.99f);
  EXPECT_GT(high, 0.99f);
}

}  // namespace
