// The sound files the game ships: each is there, playable, the right length, mixed to its
// level without clipping, and up to date with its recipe; the music loops without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/resource_root.h"
#include "tools/synth/analysis.h"
#include "tools/synth/recipes.h"
#include "tools/synth/wav.h"

using namespace game::synth;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(platform::DefaultResourceRoot()) / "Sounds";

struct Shipped {
  const char* path;
  double shortestSeconds, longestSeconds;
  bool music;
};

const Shipped kClips[] = {
    {"Game/drag", 0.2, 0.6, false},       {"Game/button", 0.05, 0.2, false},        {"Game/collide", 0.25, 0.7, false},
    {"Game/win", 0.8, 1.5, false},        {"Game/lose", 0.8, 1.5, false},           {"Game/panel_win", 1.0, 2.5, false},
    {"Game/panel_lose", 1.0, 2.5, false}, {"Sfx/sfx_button_tap", 0.04, 0.2, false}, {"Game/music", 30.0, 60.0, true},
    {"Bgm/bg1", 30.0, 60.0, true},
};

WavData Load(const char* path) {
  const WavResult read = ReadWav((kSounds / (std::string(path) + ".wav")).string());
  EXPECT_TRUE(read.ok()) << read.error;
  return read.wav;
}

TEST(ShippedClipsTest, EachIsAPlayableMonoClipOfTheRightLength) {
  for (const Shipped& clip : kClips) {
    SCOPED_TRACE(clip.path);
    const WavData wav = Load(clip.path);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_GE(wav.Seconds(), clip.shortestSeconds);
    EXPECT_LE(wav.Seconds(), clip.longestSeconds);
  }
}

TEST(ShippedClipsTest, NothingComesWithinOneDecibelOfClipping) {
  for (const Shipped& clip : kClips) {
    SCOPED_TRACE(clip.path);
    EXPECT_LT(PeakDb(Load(clip.path).Channel(0)), -1.0);
  }
}

TEST(ShippedClipsTest, EffectsShareOneLoudnessAndTheMusicSitsUnderThem) {
  double effectSum = 0.0;
  int effects = 0;
  for (const Shipped& clip : kClips) {
    if (clip.music) continue;
    SCOPED_TRACE(clip.path);
    const double level = ShortTermLevelDb(Load(clip.path).Channel(0));
    EXPECT_NEAR(level, kEffectLevelDb, 1.0);
    effectSum += level;
    ++effects;
  }
  const double effectLevel = effectSum / effects;
  // As heard in the game: the manager plays its track at 0.2 of full volume.
  const double music = IntegratedLevelDb(Load("Game/music").Channel(0));
  const double managerTrack = IntegratedLevelDb(Load("Bgm/bg1").Channel(0)) + GainToDb(0.2);
  EXPECT_GE(effectLevel - music, 8.0);
  EXPECT_LE(effectLevel - music, 10.0);
  EXPECT_GE(effectLevel - managerTrack, 8.0);
  EXPECT_LE(effectLevel - managerTrack, 10.0);
}

TEST(ShippedClipsTest, EffectsStartAtOnceAndEndInSilence) {
  for (const Shipped& clip : kClips) {
    if (clip.music) continue;
    SCOPED_TRACE(clip.path);
    const Signal s = Load(clip.path).Channel(0);
    ASSERT_FALSE(s.empty());
    // A cue that lags its tap feels broken; one that ends on a step clicks.
    EXPECT_GE(OnsetSeconds(s, -40.0), 0.0);
    EXPECT_LT(OnsetSeconds(s, -40.0), 0.01);
    EXPECT_LE(std::abs(s.back()), 1.0f / 32768.0f);
  }
}

TEST(ShippedClipsTest, MusicLoopsWithoutAJumpAtTheSeam) {
  for (const Shipped& clip : kClips) {
    if (!clip.music) continue;
    SCOPED_TRACE(clip.path);
    const Signal s = Load(clip.path).Channel(0);
    ASSERT_GT(s.size(), 2u);
    // Playing the last sample then the first must be an ordinary step of the waveform.
    const double seam = std::abs(s.back() - s.front());
    EXPECT_LE(seam, StepPercentile(s, 0.99));
    EXPECT_LT(seam, 0.02);
    // And the music is playing through the seam, not fading out and back in.
    const Signal end(s.end() - SecondsToSamples(0.5), s.end());
    const Signal start(s.begin(), s.begin() + SecondsToSamples(0.5));
    EXPECT_GT(IntegratedLevelDb(end), IntegratedLevelDb(s) - 10.0);
    EXPECT_GT(IntegratedLevelDb(start), IntegratedLevelDb(s) - 10.0);
  }
}

TEST(ShippedClipsTest, TheFolderHoldsExactlyTheRecipesClipsUnderEightMegabytes) {
  std::vector<std::string> expected;
  for (const ClipRecipe& recipe : GameClips()) expected.push_back(recipe.path + ".wav");
  std::vector<std::string> found;
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSounds)) {
    if (!entry.is_regular_file()) continue;
    bytes += entry.file_size();
    if (entry.path().extension() == ".wav")
      found.push_back(std::filesystem::relative(entry.path(), kSounds).generic_string());
  }
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected) << "regenerate with: reelhand-synth --out assets/Sounds";
  EXPECT_LT(bytes, 8u * 1024u * 1024u);
  // Every clip the tests above check is one the recipes make.
  for (const Shipped& clip : kClips)
    EXPECT_NE(std::find(expected.begin(), expected.end(), std::string(clip.path) + ".wav"), expected.end())
        << clip.path;
}

TEST(ShippedClipsTest, FilesMatchWhatTheRecipesRenderNow) {
  // A recipe changed without regenerating the files would ship stale sounds. Floating-point
  // details may differ between builds, so allow one step of rounding.
  for (const ClipRecipe& recipe : GameClips()) {
    SCOPED_TRACE(recipe.path);
    const WavData wav = Load(recipe.path.c_str());
    const std::vector<std::int16_t> rendered = ToPcm16(RenderClip(recipe));
    ASSERT_EQ(wav.samples.size(), rendered.size()) << "regenerate with: reelhand-synth --out assets/Sounds";
    int worst = 0;
    for (std::size_t i = 0; i < rendered.size(); ++i) worst = std::max(worst, std::abs(wav.samples[i] - rendered[i]));
    EXPECT_LE(worst, 1) << "regenerate with: reelhand-synth --out assets/Sounds";
  }
}

}  // namespace
