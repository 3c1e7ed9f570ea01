// The loudness envelope's and the pitch slide's shapes at known instants.
#include <gtest/gtest.h>

#include "tools/synth/envelope.h"

using game::synth::Adsr;
using game::synth::Glide;

namespace {

struct EnvelopePoint {
  double seconds;
  double low, high;  // the level must lie in [low, high]
};

TEST(AdsrTest, HeldNoteFollowsAttackDecaySustainRelease) {
  const Adsr envelope{0.1, 0.2, 0.5, 0.3};
  const double gate = 1.0;
  const EnvelopePoint points[] = {
      {-0.1, 0.0, 0.0},   // before note-on
      {0.0, 0.0, 0.0},    // the attack starts from silence
      {0.05, 0.5, 0.5},   // half-way up a linear attack
      {0.1, 1.0, 1.0},    // the top
      {0.2, 0.5, 0.74},   // mid-decay, below the straight line (0.75): it falls fast first
      {0.3, 0.5, 0.5},    // decay arrives exactly at the sustain level
      {0.7, 0.5, 0.5},    // held
      {1.0, 0.5, 0.5},    // note-off: the release starts from the held level
      {1.15, 0.0, 0.24},  // mid-release, below the straight line (0.25)
      {1.3, 0.0, 0.0},    // silent at the end of the release
      {5.0, 0.0, 0.0},
  };
  for (const EnvelopePoint& p : points) {
    SCOPED_TRACE(p.seconds);
    const double level = envelope.Level(p.seconds, gate);
    EXPECT_GE(level, p.low - 1e-9);
    EXPECT_LE(level, p.high + 1e-9);
  }
  EXPECT_DOUBLE_EQ(envelope.Length(gate), 1.3);
}

TEST(AdsrTest, ShortNoteReleasesFromWhereTheAttackHadGot) {
  const Adsr envelope{0.1, 0.2, 0.5, 0.3};
  const double gate = 0.04;  // let go during the attack
  const double atRelease = envelope.Level(gate, gate);
  EXPECT_NEAR(atRelease, 0.4, 1e-9);
  // No jump at note-off, then a steady fall to silence.
  EXPECT_NEAR(envelope.Level(gate + 1e-6, gate), atRelease, 1e-4);
  double previous = atRelease;
  for (double t = gate + 0.01; t < gate + 0.3; t += 0.01) {
    const double level = envelope.Level(t, gate);
    EXPECT_LT(level, previous) << t;
    previous = level;
  }
  EXPECT_EQ(envelope.Level(gate + 0.3, gate), 0.0);
}

TEST(AdsrTest, ZeroLengthStagesAreSkippedCleanly) {
  const Adsr instant{0.0, 0.0, 0.6, 0.0};
  EXPECT_DOUBLE_EQ(instant.Level(0.0, 1.0), 0.6);
  EXPECT_DOUBLE_EQ(instant.Level(0.5, 1.0), 0.6);
  EXPECT_EQ(instant.Level(1.0, 1.0), 0.0);

  const Adsr percussive{0.0, 0.2, 0.0, 0.1};
  EXPECT_DOUBLE_EQ(percussive.Level(0.0, 1.0), 1.0);
  EXPECT_EQ(percussive.Level(0.2, 1.0), 0.0);
}

TEST(GlideTest, SlidesIntoTheNoteOverItsTime) {
  struct Case {
    Glide glide;
    double seconds, offset;
  };
  const Case cases[] = {
      {{12.0, 0.1, 1.0}, 0.0, 12.0}, {{12.0, 0.1, 1.0}, 0.05, 6.0}, {{12.0, 0.1, 1.0}, 0.1, 0.0},
      {{12.0, 0.1, 1.0}, 0.5, 0.0},  {{12.0, 0.1, 2.0}, 0.05, 3.0},  // front-loaded: most of the drop is early
      {{-7.0, 0.2, 1.0}, 0.1, -3.5},                                 // a slide up from below
      {{0.0, 0.2, 1.0}, 0.0, 0.0},   {{5.0, 0.0, 1.0}, 0.0, 0.0},    // no slide at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.glide.fromSemitones << " st over " << c.glide.seconds << " s, curve "
                                    << c.glide.curve << ", at " << c.seconds);
    EXPECT_NEAR(c.glide.Offset(c.seconds), c.offset, 1e-9);
  }
}

}  // namespace
