// Notes rendered by patches, mixed into arrangements, and mastered: timing, level, loops, fades.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/analysis.h"
#include "tools/synth/instrument.h"
#include "tools/synth/master.h"
#include "tools/synth/mixer.h"
#include "tools/synth/oscillator.h"

using namespace game::synth;

namespace {

// With no decay and a sustain of 1, a note holds full level between its 2 ms attack and 10 ms
// release, so tests can work out its peak and length directly.
Patch SinePatch() {
  Patch p;
  p.envelope = {0.002, 0.0, 1.0, 0.01};
  return p;
}

TEST(RenderNoteTest, LastsItsGatePlusReleaseAtItsPitchAndVelocity) {
  const Signal loud = RenderNote(SinePatch(), {440.0, 0.5, 1.0f});
  const Signal soft = RenderNote(SinePatch(), {440.0, 0.5, 0.25f});
  // The 0.5 s gate plus the 0.01 s release gives 0.51 s; the upper bound allows two samples for
  // rounding.
  EXPECT_GE(loud.size(), SecondsToSamples(0.51));
  EXPECT_LE(loud.size(), SecondsToSamples(0.51) + 2);
  EXPECT_NEAR(ZeroCrossingHz(loud, 0, loud.size()), 440.0, 0.5);
  EXPECT_NEAR(PeakDb(loud), 0.0, 0.01);
  // Velocity scales amplitude linearly, so 0.25 must come out about 12 dB lower.
  EXPECT_NEAR(PeakDb(soft) - PeakDb(loud), GainToDb(0.25), 0.01);
  EXPECT_EQ(loud.back(), 0.0f) << "a note ends in silence";
}

TEST(RenderNoteTest, GlideArrivesAtTheNoteAndVibratoCentresOnIt) {
  Patch slide = SinePatch();
  // The slide starts an octave down, at 220 Hz, and is linear in semitones: after 0.03 s it is
  // still 8.4 semitones low, about 271 Hz, hence the 300 Hz bound below.
  slide.glide = {-12.0, 0.1, 1.0};
  const Signal s = RenderNote(slide, {440.0, 0.6, 1.0f});
  EXPECT_LT(ZeroCrossingHz(s, 0, SecondsToSamples(0.03)), 300.0);  // starts near 220 Hz
  EXPECT_NEAR(ZeroCrossingHz(s, SecondsToSamples(0.1), s.size()), 440.0, 1.0);

  Patch wobble = SinePatch();
  wobble.vibratoHz = 5.0;
  wobble.vibratoCents = 50.0;
  const Signal w = RenderNote(wobble, {440.0, 2.0, 1.0f});
  // Over whole wobble cycles the pitch averages out to the note's own.
  EXPECT_NEAR(ZeroCrossingHz(w, SecondsToSamples(0.1), SecondsToSamples(2.1)), 440.0, 2.0);
}

TEST(RenderNoteTest, NoiseDependsOnTheSeedOnly) {
  Patch hiss = SinePatch();
  hiss.partials = {Partial(Wave::Noise)};
  const NoteEvent note{440.0, 0.05, 1.0f};
  // Repeatable noise is what lets a fresh render be compared with a written file.
  EXPECT_EQ(RenderNote(hiss, note, 3), RenderNote(hiss, note, 3));
  EXPECT_NE(RenderNote(hiss, note, 3), RenderNote(hiss, note, 4));
}

TEST(ArrangementTest, NotesStartOnTheirBeatsAtTheTracksGain) {
  Arrangement arrangement;
  // At 120 beats a minute a beat lasts 0.5 s, so the notes below start at 0.5 s and 1.5 s and are
  // held for 0.25 s each.
  arrangement.tempo = Tempo{120.0};
  // Both returns are off because a reverb or echo tail would fill the gap that is measured for
  // silence.
  arrangement.space.reverbReturn = 0.0f;
  arrangement.space.echoReturn = 0.0f;
  Track track;
  track.patch = SinePatch();
  track.notes = {{1.0, 0.5, 69.0, 1.0f}, {3.0, 0.5, 69.0, 1.0f}};
  track.gain = 0.5f;
  arrangement.tracks = {track};
  const Signal mix = RenderArrangement(arrangement, SecondsToSamples(2.0));
  ASSERT_EQ(mix.size(), SecondsToSamples(2.0));
  // Silent until beat 1 (0.5 s), sounding then; silent between the notes.
  EXPECT_NEAR(OnsetSeconds(mix, -60.0), 0.5, 0.001);
  // The first note has finished its release by 0.76 s and the second starts at 1.5 s, so this
  // window touches neither.
  const Signal gap(mix.begin() + SecondsToSamples(0.9), mix.begin() + SecondsToSamples(1.45));
  EXPECT_LT(PeakDb(gap), -100.0);
  EXPECT_NEAR(PeakDb(mix), GainToDb(0.5), 0.05);
}

TEST(ArrangementTest, NotesPastTheEndAreCutAndSendsReachTheRoom) {
  Arrangement arrangement;
  Track track;
  track.patch = SinePatch();
  // The note at beat 100 lies far beyond the one second rendered; it must neither lengthen the mix
  // nor write outside it.
  track.notes = {{0.0, 0.1, 69.0, 1.0f}, {100.0, 1.0, 69.0, 1.0f}};
  track.reverbSend = 1.0f;
  arrangement.tracks = {track};
  const Signal wet = RenderArrangement(arrangement, SecondsToSamples(1.0));
  EXPECT_EQ(wet.size(), SecondsToSamples(1.0));
  // Long after the short note has ended, the room still rings.
  const Signal tail(wet.begin() + SecondsToSamples(0.3), wet.end());
  EXPECT_GT(PeakDb(tail), -60.0);
  // The tail must also be clearly quieter than the note itself, which shows it is decaying.
  EXPECT_LT(PeakDb(tail), PeakDb(wet) - 6.0);
}

TEST(MasterTest, FoldLoopAddsTheTailOntoTheStart) {
  // The tail is longer than two loops, so it has to wrap repeatedly: sample 0 collects 1 + 10 +
  // 100 = 111, and sample 1 collects 2 + 20 = 22.
  Signal s = {1, 2, 3, 4, 10, 20, 30, 40, 100};
  FoldLoop(s, 4);
  EXPECT_EQ(s, (Signal{111, 22, 33, 44}));
  // A signal shorter than the loop is padded with silence, so the loop keeps its full length.
  Signal shorter = {1, 2};
  FoldLoop(shorter, 4);
  EXPECT_EQ(shorter, (Signal{1, 2, 0, 0}));
}

TEST(MasterTest, FadeOutEndsInSilenceAndLeavesTheRestAlone) {
  Signal s(1000, 0.5f);
  // The fade covers the last 100 of 1000 samples, which makes index 899 the last one that must
  // stay exact.
  FadeOut(s, 100.0 / kSampleRate);
  EXPECT_EQ(s[899], 0.5f);
  EXPECT_EQ(s.back(), 0.0f);
  for (std::size_t i = 901; i < s.size(); ++i) EXPECT_LE(s[i], s[i - 1]) << i;
}

TEST(MasterTest, ReachesTheLoudnessTargetUnderTheCeiling) {
  struct Case {
    Loudness measure;
    double targetDb;
    bool loop;
  };
  const Case cases[] = {{Loudness::ShortTerm, -18.0, false},
                        {Loudness::Integrated, -27.0, true},
                        {Loudness::Integrated, -9.0, true}};  // so loud the limiter must work
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetDb);
    // A quiet tone with sparse loud clicks: a crest factor that only limiting can tame.
    Signal s(SecondsToSamples(1.0));
    Oscillator tone(Wave::Triangle);
    // The clicks peak near 0.31, about -10 dB, so plain gain could add less than 9 dB before they
    // met the -1.5 dB ceiling.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.01f * tone.Next(330.0) + (i % 4410 == 0 ? 0.3f : 0.0f);
    MasterSettings settings;
    settings.measure = c.measure;
    settings.targetDb = c.targetDb;
    const double reached = Master(s, settings, c.loop);
    const double measured = c.measure == Loudness::ShortTerm ? ShortTermLevelDb(s) : IntegratedLevelDb(s);
    EXPECT_NEAR(measured, c.targetDb, 0.1);
    // The returned level must describe the finished signal, after limiting, and not merely repeat
    // the target.
    EXPECT_DOUBLE_EQ(reached, measured);
    EXPECT_LE(PeakDb(s), settings.limiter.ceilingDb + 1e-4);
  }
}

TEST(MasterTest, SilenceStaysSilent) {
  Signal s(1000, 0.0f);
  Master(s, MasterSettings{}, false);
  // No gain can lift silence to a target. Comparing with GainToDb(0.0) avoids spelling out the
  // decibel value used for zero.
  EXPECT_EQ(PeakDb(s), GainToDb(0.0));
}

}  // namespace
