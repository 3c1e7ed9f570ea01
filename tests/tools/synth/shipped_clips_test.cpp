// The sound files the game ships: each is there, playable (the music decoded from Ogg Vorbis as
// the game's mixer decodes it), the right length, mixed to its level without clipping, and up to
// date with its recipe; the music loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/resource_root.h"
#include "tools/synth/analysis.h"
#include "tools/synth/ogg.h"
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
    {"Game/panel_lose", 1.0, 2.5, false}, {"Sfx/sfx_button_tap", 0.04, 0.2, false}, {"Game/music", 90.0, 120.0, true},
    {"Bgm/bg1", 90.0, 120.0, true},
};

// The file of the clip at `path`, whichever format its recipe stores it in.
std::filesystem::path FileOf(const char* path) {
  static const std::vector<ClipRecipe> recipes = GameClips();
  const ClipRecipe* recipe = FindClip(recipes, path);
  EXPECT_NE(recipe, nullptr) << path;
  return kSounds / (recipe ? recipe->FileName() : std::string(path) + ".wav");
}

WavData Load(const char* path) {
  const WavResult read = ReadSoundFile(FileOf(path).string());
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
    ASSERT_GT(s.size(), SecondsToSamples(1.0));
    // Playing the last sample then the first must be an ordinary step of the waveform.
    const double seam = std::abs(s.back() - s.front());
    EXPECT_LE(seam, StepPercentile(s, 0.99));
    EXPECT_LT(seam, 0.02);
    // Nor may the slope turn sharply there: the bend across the seam is one the music makes
    // anyway (a click is a kink even where the level matches).
    const std::size_t n = s.size();
    const double bend = std::abs((s[0] - s[n - 1]) - (s[n - 1] - s[n - 2]));
    const double bendIn = std::abs((s[1] - s[0]) - (s[0] - s[n - 1]));
    Signal bends(n - 2);
    for (std::size_t i = 2; i < n; ++i) bends[i - 2] = (s[i] - s[i - 1]) - (s[i - 1] - s[i - 2]);
    EXPECT_LE(std::max(bend, bendIn), StepPercentile(bends, 0.999));
    // And the music is playing through the seam at one level, not fading out and back in.
    const Signal end(s.end() - static_cast<std::ptrdiff_t>(SecondsToSamples(0.5)), s.end());
    const Signal start(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(SecondsToSamples(0.5)));
    EXPECT_GT(IntegratedLevelDb(end), IntegratedLevelDb(s) - 10.0);
    EXPECT_GT(IntegratedLevelDb(start), IntegratedLevelDb(s) - 10.0);
  }
}

// How far `s` shifted by `shift` samples (circularly, as the loop plays on) differs from itself
// over `length` samples from `at`, in dB relative to the stretch: a literal repeat reads -200.
double ShiftedDifferenceDb(const Signal& s, std::size_t at, std::size_t shift, std::size_t length) {
  double difference = 0.0, level = 0.0;
  for (std::size_t i = at; i < at + length; ++i) {
    const double d = s[i % s.size()] - s[(i + shift) % s.size()];
    difference += d * d;
    level += static_cast<double>(s[i % s.size()]) * s[i % s.size()];
  }
  return level <= 0.0 ? -200.0 : GainToDb(std::sqrt(difference / level));
}

TEST(ShippedClipsTest, MusicIsCompressedAndNeverRepeatsWithinTheLoop) {
  for (const ClipRecipe& recipe : MusicClips()) {
    SCOPED_TRACE(recipe.path);
    EXPECT_EQ(FileOf(recipe.path.c_str()).extension(), ".ogg");
    const Signal s = Load(recipe.path.c_str()).Channel(0);
    ASSERT_FALSE(s.empty());
    const std::size_t bar = recipe.arrangement.tempo.BeatToSample(4.0);
    // Shifted by any whole number of bars the loop does not line up with itself: a 32 s
    // pattern played three times would line up exactly at 16 bars.
    for (std::size_t shift = bar; shift < s.size(); shift += bar)
      EXPECT_GT(ShiftedDifferenceDb(s, 0, shift, s.size()), -3.0) << "shifted " << shift / bar << " bars";
    // No eight-bar section comes back unchanged, not even with one soft part added.
    const std::size_t section = 8 * bar;
    for (std::size_t a = 0; a + section <= s.size(); a += section)
      for (std::size_t b = a + section; b + section <= s.size(); b += section)
        EXPECT_GT(ShiftedDifferenceDb(s, a, b - a, section), -8.0) << "bars " << a / bar << " and " << b / bar;
    // Yet it stays one piece at one comfortable level: no stretch jumps out or drops away.
    const std::size_t stretch = SecondsToSamples(8.0);
    double quietest = 0.0, loudest = -200.0;
    for (std::size_t at = 0; at + stretch <= s.size(); at += stretch) {
      const double level = IntegratedLevelDb(
          Signal(s.begin() + static_cast<std::ptrdiff_t>(at), s.begin() + static_cast<std::ptrdiff_t>(at + stretch)));
      quietest = std::min(quietest, level);
      loudest = std::max(loudest, level);
    }
    EXPECT_LE(loudest - quietest, 6.0);
  }
}

TEST(ShippedClipsTest, TheFolderHoldsExactlyTheRecipesClipsUnderFourMegabytes) {
  std::vector<std::string> expected;
  for (const ClipRecipe& recipe : GameClips()) expected.push_back(recipe.FileName());
  std::vector<std::string> found;
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSounds)) {
    if (!entry.is_regular_file()) continue;
    bytes += entry.file_size();
    if (entry.path().extension() == ".wav" || entry.path().extension() == ".ogg")
      found.push_back(std::filesystem::relative(entry.path(), kSounds).generic_string());
  }
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected) << "regenerate with: reelhand-synth --out assets/Sounds";
  EXPECT_LT(bytes, 4u * 1024u * 1024u);
  // Every clip the tests above check is one the recipes make.
  for (const Shipped& clip : kClips) EXPECT_NE(FindClip(GameClips(), clip.path), nullptr) << clip.path;
}

TEST(ShippedClipsTest, FilesMatchWhatTheRecipesRenderNow) {
  // A recipe changed without regenerating the files would ship stale sounds. Floating-point
  // details may differ between builds, so a WAV may be one step of rounding off; a compressed
  // file carries the codec's error, which stays far under the music.
  for (const ClipRecipe& recipe : GameClips()) {
    SCOPED_TRACE(recipe.path);
    const WavData file = Load(recipe.path.c_str());
    const Signal render = RenderClip(recipe);
    const std::vector<std::int16_t> rendered = ToPcm16(render);
    ASSERT_EQ(file.samples.size(), rendered.size()) << "regenerate with: reelhand-synth --out assets/Sounds";
    if (recipe.format == FileFormat::Wav) {
      int worst = 0;
      for (std::size_t i = 0; i < rendered.size(); ++i)
        worst = std::max(worst, std::abs(file.samples[i] - rendered[i]));
      EXPECT_LE(worst, 1) << "regenerate with: reelhand-synth --out assets/Sounds";
    } else {
      const Signal decoded = file.Channel(0);
      Signal difference(render.size());
      for (std::size_t i = 0; i < render.size(); ++i) difference[i] = decoded[i] - render[i];
      EXPECT_LT(IntegratedLevelDb(difference), IntegratedLevelDb(render) - 15.0)
          << "regenerate with: reelhand-synth --out assets/Sounds";
    }
  }
}

}  // namespace
