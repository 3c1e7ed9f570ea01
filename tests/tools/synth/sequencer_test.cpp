// The note notation, drum step patterns and tempo arithmetic the recipes are written in.
#include <gtest/gtest.h>

#include <string>

#include "tools/synth/sequencer.h"

using namespace game::synth;

namespace {

// Pins down the text formats and timing that parts are written in. ParseNotes turns pitch:length
// tokens into timed notes, ParseSteps turns a row of characters into hits of one pitch on a fixed
// grid, and Tempo converts the resulting beats to samples or seconds. Both parsers report failure
// in their result, so the tests check ok() before they index the notes.
TEST(ParseNotesTest, PitchesFollowMidiNumbering) {
  struct Case {
    const char* token;
    double midi;
  };
  // The number is 12 * (octave + 1) plus the semitone: F#4 is 60 + 6 = 66. A flat may cross the
  // octave, so Cb4 is 59, and B9 shows that pitches are not capped at MIDI's 127.
  const Case cases[] = {{"C4:1", 60}, {"A4:1", 69},  {"F#4:1", 66}, {"Bb3:1", 58},
                        {"C-1:1", 0}, {"B9:1", 131}, {"e5:1", 76},  {"Cb4:1", 59}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const ParsedNotes parsed = ParseNotes(c.token);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.notes.size(), 1u);
    EXPECT_EQ(parsed.notes[0].midi, c.midi);
  }
}

TEST(ParseNotesTest, LengthsRestsChordsAndVelocitiesLaneOutInTime) {
  // Starting at beat 8, C4 fills 8 to 8.5, the rest runs to 9, the chord to 10.5, and A4 follows.
  // The bar line takes no time.
  const ParsedNotes parsed = ParseNotes("C4:.5 r:1/2 | E4+G4:1.5@0.6 A4:1/3", 8.0);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.notes.size(), 4u);
  const Note& c = parsed.notes[0];
  EXPECT_EQ(c.beat, 8.0);
  EXPECT_EQ(c.beats, 0.5);
  EXPECT_EQ(c.velocity, 1.0f);
  // The rest takes its half beat; both chord tones start together with the same length.
  for (int i : {1, 2}) {
    EXPECT_EQ(parsed.notes[i].beat, 9.0);
    EXPECT_EQ(parsed.notes[i].beats, 1.5);
    EXPECT_FLOAT_EQ(parsed.notes[i].velocity, 0.6f);
  }
  EXPECT_EQ(parsed.notes[1].midi, 64);
  EXPECT_EQ(parsed.notes[2].midi, 67);
  // A chord advances time once, not once per tone; otherwise A4 would start at beat 12.
  EXPECT_EQ(parsed.notes[3].beat, 10.5);
  EXPECT_DOUBLE_EQ(parsed.notes[3].beats, 1.0 / 3.0);
  // The length excludes the starting beat: 0.5 + 0.5 + 1.5 + 1/3.
  EXPECT_DOUBLE_EQ(parsed.beats, 2.5 + 1.0 / 3.0);
}

TEST(ParseNotesTest, EmptyTextIsAnEmptyPart) {
  const ParsedNotes parsed = ParseNotes("   ");
  EXPECT_TRUE(parsed.ok());
  EXPECT_TRUE(parsed.notes.empty());
  EXPECT_EQ(parsed.beats, 0.0);
}

TEST(ParseNotesTest, BrokenTokensAreRejectedByName) {
  struct Case {
    const char* text;
    const char* bad;  // the token the error must name
  };
  const Case cases[] = {
      {"C4:1 D4", "D4"},  {"H4:1", "H4:1"},        {"C:1", "C:1"},       {"C4:0", "C4:0"},
      {"C4:-1", "C4:-1"}, {"C4:x", "C4:x"},        {"C4:1/0", "C4:1/0"}, {"C4:1@2", "C4:1@2"},
      {"C4+:1", "C4+:1"}, {"C4:1 E4#:1", "E4#:1"}, {"C4:1@", "C4:1@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedNotes parsed = ParseNotes(c.text);
    EXPECT_FALSE(parsed.ok());
    // Searching with the quotes included demands the whole token, not just a fragment of it.
    EXPECT_NE(parsed.error.find(std::string("'") + c.bad + "'"), std::string::npos) << parsed.error;
    // An error also discards the notes read before it, such as the valid C4 in "C4:1 D4".
    EXPECT_TRUE(parsed.notes.empty());
  }
}

TEST(ParseStepsTest, EachCharacterIsOneStep) {
  const ParsedNotes parsed = ParseSteps("X.x. |o...", 36, 0.25, 4.0);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.notes.size(), 3u);
  EXPECT_EQ(parsed.notes[0].beat, 4.0);
  EXPECT_EQ(parsed.notes[0].velocity, 1.0f);
  EXPECT_EQ(parsed.notes[1].beat, 4.5);
  EXPECT_FLOAT_EQ(parsed.notes[1].velocity, 0.7f);
  EXPECT_EQ(parsed.notes[2].beat, 5.0);  // the bar line takes no time
  EXPECT_FLOAT_EQ(parsed.notes[2].velocity, 0.4f);
  for (const Note& n : parsed.notes) EXPECT_EQ(n.midi, 36);
  // Eight steps of a quarter beat; the space and the bar line add none.
  EXPECT_EQ(parsed.beats, 2.0);

  const ParsedNotes bad = ParseSteps("x.?.", 36);
  EXPECT_FALSE(bad.ok());
  EXPECT_NE(bad.error.find("'?'"), std::string::npos) << bad.error;
}

TEST(TempoTest, BeatsLandOnWholeSamples) {
  struct Case {
    double bpm, beat;
    std::size_t sample;
  };
  // A beat lasts 60 / bpm seconds, so at 100 bpm it is 0.6 * 44100 = 26460 samples. A beat before
  // the start clamps to 0, since the unsigned result cannot be negative.
  const Case cases[] = {{120.0, 1.0, 22050}, {120.0, 64.0, 1411200}, {90.0, 1.0, 29400}, {90.0, 48.0, 1411200},
                        {60.0, 0.25, 11025}, {100.0, 1.0, 26460},    {120.0, -1.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bpm << " bpm, beat " << c.beat);
    EXPECT_EQ(Tempo{c.bpm}.BeatToSample(c.beat), c.sample);
  }
  EXPECT_DOUBLE_EQ(Tempo{90.0}.BeatsToSeconds(3.0), 2.0);
}

}  // namespace
