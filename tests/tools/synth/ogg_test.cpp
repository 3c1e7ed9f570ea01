// Ogg Vorbis files: what the synthesiser encodes decodes back to the same length and sound, the
// engine's clip loader reads the same length from its header, the same render always gives the
// same bytes, and damaged or foreign bytes are refused with the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "tools/synth/analysis.h"
#include "tools/synth/clip.h"
#include "tools/synth/ogg.h"
#include "tools/synth/wav.h"

using namespace game::synth;

namespace {

// A 440 Hz tone with a slow swell, an odd number of samples long (not a whole codec block).
Signal Tone(std::size_t samples) {
  Signal s(samples);
  for (std::size_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    s[i] = static_cast<float>(0.4 * (0.6 + 0.4 * std::sin(2.0 * std::numbers::pi * 1.5 * t)) *
                              std::sin(2.0 * std::numbers::pi * 440.0 * t));
  }
  return s;
}

TEST(OggVorbisTest, DecodesBackToTheSameLengthPitchAndLevel) {
  for (std::size_t samples : {std::size_t{1}, std::size_t{3001}, SecondsToSamples(2.5) + 17}) {
    SCOPED_TRACE(samples);
    const Signal tone = Tone(samples);
    const std::vector<std::uint8_t> bytes = EncodeOggVorbis(tone, 0.3, 7, "test/tone");
    ASSERT_FALSE(bytes.empty());
    const WavResult read = DecodeOggVorbis(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.wav.sampleRate, kSampleRate);
    EXPECT_EQ(read.wav.channels, 1);
    ASSERT_EQ(read.wav.samples.size(), samples) << "no padding at either end, or a loop would gap";

    // The engine times clips by the header's last sample position: it must agree.
    std::string error;
    const auto clip = platform::AudioClip::FromBytes(std::string(bytes.begin(), bytes.end()), "tone", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->format, platform::AudioClip::Format::OggVorbis);
    EXPECT_EQ(clip->samples, samples);
    EXPECT_EQ(clip->frequency, kSampleRate);
    if (samples < 3000) continue;

    const Signal decoded = read.wav.Channel(0);
    EXPECT_NEAR(ZeroCrossingHz(decoded, 0, decoded.size()), 440.0, 1.0);
    EXPECT_NEAR(IntegratedLevelDb(decoded), IntegratedLevelDb(tone), 0.5);
    Signal difference(samples);
    for (std::size_t i = 0; i < samples; ++i) difference[i] = decoded[i] - tone[i];
    EXPECT_LT(IntegratedLevelDb(difference), IntegratedLevelDb(tone) - 20.0);
  }
}

TEST(OggVorbisTest, TheSameSignalAlwaysEncodesToTheSameBytes) {
  const Signal tone = Tone(20000);
  EXPECT_EQ(EncodeOggVorbis(tone, 0.3, 7, "a"), EncodeOggVorbis(tone, 0.3, 7, "a"));
  // The stream's serial number really is the one asked for (bytes 14..17 of the first page).
  const std::vector<std::uint8_t> bytes = EncodeOggVorbis(tone, 0.3, 0x01020304u, "a");
  ASSERT_GT(bytes.size(), 18u);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 14, bytes.begin() + 18)),
            (std::vector<std::uint8_t>{4, 3, 2, 1}));
  // A higher quality spends more bytes on the same sound.
  EXPECT_GT(EncodeOggVorbis(tone, 0.8, 7, "a").size(), EncodeOggVorbis(tone, 0.0, 7, "a").size());
}

TEST(OggVorbisTest, ARecipeChoosesItsFormatAndExtension) {
  ClipRecipe recipe;
  recipe.path = "Game/tone";
  const Signal tone = Tone(5000);
  EXPECT_EQ(recipe.FileName(), "Game/tone.wav");
  EXPECT_TRUE(DecodeWav(EncodeClip(recipe, tone)).ok());
  recipe.format = FileFormat::OggVorbis;
  EXPECT_EQ(recipe.FileName(), "Game/tone.ogg");
  const WavResult read = DecodeOggVorbis(EncodeClip(recipe, tone));
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.wav.samples.size(), tone.size());
}

TEST(OggVorbisTest, BytesThatAreNotAVorbisStreamAreRefused) {
  std::vector<std::uint8_t> good = EncodeOggVorbis(Tone(20000), 0.3, 7, "a");
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + 40);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"a wav file", EncodeWav(Tone(100))},
      {"only the start of the headers", cut},
  };
  for (const Case& c : cases) {
    const WavResult read = DecodeOggVorbis(c.bytes);
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_TRUE(read.wav.samples.empty()) << c.what;
  }
}

TEST(OggVorbisTest, ReadSoundFileTellsTheFormatsApartAndNamesAMissingFile) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "reelhand_ogg_test";
  std::filesystem::create_directories(folder);
  const Signal tone = Tone(4000);
  // The extension does not decide: the first bytes do.
  const std::filesystem::path ogg = folder / "tone.wav";
  const std::filesystem::path wav = folder / "tone.ogg";
  ASSERT_EQ(WriteFileAtomically(ogg.string(), EncodeOggVorbis(tone, 0.3, 7, "a")), "");
  ASSERT_EQ(WriteFileAtomically(wav.string(), EncodeWav(tone)), "");
  const WavResult fromOgg = ReadSoundFile(ogg.string());
  const WavResult fromWav = ReadSoundFile(wav.string());
  const WavResult missing = ReadSoundFile((folder / "missing.ogg").string());
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(fromOgg.ok()) << fromOgg.error;
  ASSERT_TRUE(fromWav.ok()) << fromWav.error;
  EXPECT_EQ(fromOgg.wav.samples.size(), tone.size());
  EXPECT_EQ(fromWav.wav.samples, ToPcm16(tone));
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("missing.ogg"), std::string::npos) << missing.error;
}

}  // namespace
