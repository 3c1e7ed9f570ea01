// Clip headers: the length the game reads (an audio manager reports it in seconds) comes from
// WAV chunks or the last Ogg page; bad files are refused with a reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"

using namespace platform;

namespace {

void Put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}
void Put64(std::string& b, std::uint64_t v) {
  Put32(b, static_cast<std::uint32_t>(v));
  Put32(b, static_cast<std::uint32_t>(v >> 32));
}

// A stereo 16-bit WAV with an odd-sized chunk before its data, as some editors write.
std::string StereoWav(int frequency, std::uint32_t frames) {
  std::string b = "RIFF";
  Put32(b, 0);
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 2);
  Put32(b, static_cast<std::uint32_t>(frequency));
  Put32(b, static_cast<std::uint32_t>(frequency) * 4);
  Put16(b, 4);
  Put16(b, 16);
  b += "LIST";
  Put32(b, 3);
  b += "abc";
  b.push_back('\0');  // the pad byte after an odd chunk
  b += "data";
  Put32(b, frames * 4);
  b.append(frames * 4, '\0');
  return b;
}

std::string OggPage(std::uint64_t granule, std::uint32_t serial, const std::string& packet) {
  std::string b = "OggS";
  b.push_back('\0');
  b.push_back('\0');
  Put64(b, granule);
  Put32(b, serial);
  Put32(b, 0);  // sequence
  Put32(b, 0);  // checksum (not checked by the header reader)
  b.push_back(1);
  b.push_back(static_cast<char>(packet.size()));
  return b + packet;
}

std::string VorbisFile(int channels, int frequency, std::uint64_t lastGranule) {
  std::string id = std::string("\x01vorbis", 7);
  Put32(id, 0);
  id.push_back(static_cast<char>(channels));
  Put32(id, static_cast<std::uint32_t>(frequency));
  id.append(16, '\0');
  // A last page of another stream and a page on which no packet ends must both be passed over.
  return OggPage(0, 7, id) + OggPage(lastGranule, 7, "audio") + OggPage(~std::uint64_t(0), 7, "tail") +
         OggPage(999999, 8, "other");
}

TEST(AudioClipTest, LengthComesFromTheHeader) {
  struct Case {
    const char* what;
    std::string bytes;
    AudioClip::Format format;
    int frequency;
    int channels;
    float seconds;
  };
  const Case cases[] = {
      {"silent mono wav", AudioClip::CreateSilent("s", 0.5f, 22050)->bytes, AudioClip::Format::Wav, 22050, 1, 0.5f},
      {"stereo wav with a padded chunk", StereoWav(44100, 66150), AudioClip::Format::Wav, 44100, 2, 1.5f},
      {"ogg vorbis", VorbisFile(2, 48000, 96000), AudioClip::Format::OggVorbis, 48000, 2, 2.0f},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::FromBytes(c.bytes, "clip", &error);
    ASSERT_TRUE(clip) << c.what << ": " << error;
    EXPECT_EQ(clip->format, c.format) << c.what;
    EXPECT_EQ(clip->frequency, c.frequency) << c.what;
    EXPECT_EQ(clip->channels, c.channels) << c.what;
    EXPECT_NEAR(clip->GetLength(), c.seconds, 1e-4f) << c.what;
  }
}

TEST(AudioClipTest, UnreadableBytesAreRefusedWithAReason) {
  std::string noData = StereoWav(44100, 10);
  noData.resize(noData.find("data"));
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "not a RIFF/WAVE"},
      {"text", "hello there, not a sound at all", "not a RIFF/WAVE"},
      {"wav without data", noData, "no readable"},
      {"ogg with another codec", OggPage(0, 1, std::string("OpusHead") + std::string(12, '\0')), "without a Vorbis"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromBytes(c.bytes, "bad", &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
