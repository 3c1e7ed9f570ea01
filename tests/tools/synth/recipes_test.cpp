// The clip recipes: they render the same every time, and they sound like what they are meant
// to be — read off pitch and harmony rather than heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "tools/synth/analysis.h"
#include "tools/synth/recipes.h"
#include "tools/synth/wav.h"

using namespace game::synth;

namespace {

// Power at `hz` per sample of `signal[begin, end)`, by the Goertzel recurrence.
double PowerAt(const Signal& signal, std::size_t begin, std::size_t end, double hz) {
  const double c = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kSampleRate);
  double s1 = 0.0, s2 = 0.0;
  for (std::size_t i = begin; i < end; ++i) {
    // A Hann window keeps strong neighbours from leaking into the bin.
    const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i - begin) /
                                          static_cast<double>(end - begin));
    const double s0 = w * signal[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double n = static_cast<double>(end - begin);
  return (s1 * s1 + s2 * s2 - c * s1 * s2) / (n * n);
}

// The strongest period between `minHz` and `maxHz` in `signal[begin, end)`, by autocorrelation,
// as a MIDI note number.
double PitchAt(const Signal& signal, double fromSeconds, double toSeconds, double minHz, double maxHz) {
  const std::size_t begin = SecondsToSamples(fromSeconds), end = SecondsToSamples(toSeconds);
  const std::size_t shortest = static_cast<std::size_t>(kSampleRate / maxHz);
  const std::size_t longest = static_cast<std::size_t>(kSampleRate / minHz);
  double best = -1.0;
  std::size_t bestLag = shortest;
  for (std::size_t lag = shortest; lag <= longest; ++lag) {
    double sum = 0.0, energy = 0.0;
    for (std::size_t i = begin; i + lag < end; ++i) {
      sum += signal[i] * signal[i + lag];
      energy += signal[i + lag] * signal[i + lag];
    }
    const double score = energy > 0.0 ? sum / std::sqrt(energy) : 0.0;
    if (score > best) {
      best = score;
      bestLag = lag;
    }
  }
  const double hz = static_cast<double>(kSampleRate) / static_cast<double>(bestLag);
  return 69.0 + 12.0 * std::log2(hz / 440.0);
}

Signal Render(const std::string& path) {
  const std::vector<ClipRecipe> clips = GameClips();
  const ClipRecipe* clip = FindClip(clips, path);
  EXPECT_NE(clip, nullptr) << path;
  return clip ? RenderClip(*clip) : Signal{};
}

TEST(RecipesTest, EveryClipHasOneDistinctPathAndADescription) {
  std::set<std::string> paths;
  for (const ClipRecipe& clip : GameClips()) {
    EXPECT_TRUE(paths.insert(clip.path).second) << "twice: " << clip.path;
    EXPECT_FALSE(clip.description.empty()) << clip.path;
    EXPECT_FALSE(clip.arrangement.tracks.empty()) << clip.path;
  }
  EXPECT_EQ(FindClip(GameClips(), "Game/nothing"), nullptr);
}

TEST(RecipesTest, RenderingTwiceGivesTheSameFileByteForByte) {
  for (const ClipRecipe& clip : EffectClips()) {
    SCOPED_TRACE(clip.path);
    EXPECT_EQ(EncodeClip(clip, RenderClip(clip)), EncodeClip(clip, RenderClip(clip)));
  }
}

TEST(RecipesTest, ChangingTheSeedChangesTheNoiseButNotTheLength) {
  const std::vector<ClipRecipe> clips = EffectClips();
  ClipRecipe collide = *FindClip(clips, "Game/collide");
  const Signal a = RenderClip(collide);
  collide.arrangement.seed += 1;
  const Signal b = RenderClip(collide);
  EXPECT_EQ(a.size(), b.size());
  EXPECT_NE(a, b);
}

TEST(RecipesTest, DragStretchesUpwards) {
  const Signal drag = Render("Game/drag");
  const double early = PitchAt(drag, 0.01, 0.06, 120.0, 500.0);
  const double late = PitchAt(drag, 0.2, 0.25, 120.0, 500.0);
  EXPECT_GT(late - early, 4.0) << early << " -> " << late;  // most of its fifth
  EXPECT_NEAR(late, 62.0, 1.0);                             // arriving at D4
}

TEST(RecipesTest, LoseStepsDownBySemitones) {
  const Signal lose = Render("Game/lose");
  // The middle of each "wah": D4, C#4, C4, then the long B3.
  const std::array<double, 4> centres = {0.1, 0.3, 0.5, 0.75};
  const std::array<double, 4> notes = {62.0, 61.0, 60.0, 59.0};
  for (std::size_t i = 0; i < centres.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(PitchAt(lose, centres[i] - 0.04, centres[i] + 0.04, 150.0, 400.0), notes[i], 0.5);
  }
}

TEST(RecipesTest, EndPanelsResolveOnMajorAndMinorChords) {
  struct Case {
    const char* path;
    double fromSeconds, toSeconds;
    double third, otherThird;  // the chord's own third must outweigh the other one by far
  };
  const Case cases[] = {
      {"Game/panel_win", 0.6, 1.0, MidiToHz(76), MidiToHz(75)},   // C major: E6 over Eb6
      {"Game/panel_lose", 0.8, 1.3, MidiToHz(72), MidiToHz(73)},  // A minor: C5 over C#5
      {"Game/win", 0.3, 0.7, MidiToHz(76), MidiToHz(75)},         // C major: E5 over Eb5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Signal s = Render(c.path);
    const double own = PowerAt(s, SecondsToSamples(c.fromSeconds), SecondsToSamples(c.toSeconds), c.third);
    const double other = PowerAt(s, SecondsToSamples(c.fromSeconds), SecondsToSamples(c.toSeconds), c.otherThird);
    EXPECT_GT(10.0 * std::log10(own / other), 20.0);
  }
}

TEST(RecipesTest, MusicIsWrittenInItsKey) {
  // A wrong note is a typo in the score. The game's bridge borrows A flat and B flat (F minor
  // and B flat major chords) on purpose, and only there.
  struct Case {
    const char* path;
    std::array<int, 7> scale;  // pitch classes, 0 is C
    std::vector<int> borrowed;
    double borrowedFrom, borrowedTo;  // beats
  };
  const Case cases[] = {{"Game/music", {0, 2, 4, 5, 7, 9, 11}, {8, 10}, 128.0, 160.0},  // C major
                        {"Bgm/bg1", {5, 7, 9, 10, 0, 2, 4}, {}, 0.0, 0.0}};             // F major
  const std::vector<ClipRecipe> clips = MusicClips();
  for (const Case& c : cases) {
    const ClipRecipe* clip = FindClip(clips, c.path);
    ASSERT_NE(clip, nullptr) << c.path;
    int pitched = 0, borrowed = 0;
    for (const Track& track : clip->arrangement.tracks) {
      if (track.holdSeconds > 0.0) continue;  // drum hits have no key
      for (const Note& note : track.notes) {
        const int pc = static_cast<int>(std::lround(note.midi)) % 12;
        ++pitched;
        if (std::find(c.scale.begin(), c.scale.end(), pc) != c.scale.end()) continue;
        const bool lent = std::find(c.borrowed.begin(), c.borrowed.end(), pc) != c.borrowed.end() &&
                          note.beat >= c.borrowedFrom && note.beat < c.borrowedTo;
        EXPECT_TRUE(lent) << c.path << ", track " << track.name << ": MIDI " << note.midi << " at beat " << note.beat;
        ++borrowed;
      }
    }
    EXPECT_GT(pitched, 100) << c.path;
    EXPECT_LT(borrowed * 20, pitched) << c.path << ": colour, not a change of key";
  }
}

TEST(RecipesTest, MusicFillsItsLoopFromFirstBeatToLast) {
  // Every pitched part ends within its loop, and the loop is busy right up to its end, so the
  // seam falls mid-groove rather than after a gap.
  for (const ClipRecipe& clip : MusicClips()) {
    SCOPED_TRACE(clip.path);
    ASSERT_TRUE(clip.IsLoop());
    double lastStart = 0.0, firstStart = 1e9;
    for (const Track& track : clip.arrangement.tracks)
      for (const Note& note : track.notes) {
        EXPECT_LE(note.beat + note.beats, clip.loopBeats + 1e-9) << track.name << " at beat " << note.beat;
        lastStart = std::max(lastStart, note.beat);
        firstStart = std::min(firstStart, note.beat);
      }
    EXPECT_EQ(firstStart, 0.0);
    EXPECT_GE(lastStart, clip.loopBeats - 1.0);
  }
}

}  // namespace
