// WAV files: what is written reads back exactly, and files the game cannot play are refused
// with the reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/synth/wav.h"

using namespace game::synth;

namespace {

// Checks WAV encoding, decoding and file handling, mostly on byte vectors in memory. The decoder
// tests start from EncodeWav output, then use Bytes to append chunks to a copy and SetU16 or
// SetU32 to overwrite header fields in place, so they depend on the fixed offsets of its 44-byte
// header. The file tests go through WriteFileAtomically and ReadWav inside a temporary folder that
// the fixture clears before and after each test.
std::vector<std::uint8_t> Bytes(const std::vector<std::uint8_t>& head, std::initializer_list<std::uint8_t> more) {
  std::vector<std::uint8_t> out = head;
  out.insert(out.end(), more);
  return out;
}

// Low byte first, as RIFF stores numbers. Both bytes must already exist, because this overwrites
// and never grows the vector.
void SetU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void SetU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  SetU16(bytes, at, static_cast<std::uint16_t>(v & 0xFFFF));
  SetU16(bytes, at + 2, static_cast<std::uint16_t>(v >> 16));
}

TEST(WavTest, EncodedClipDecodesToTheSameSamples) {
  // Samples scale by 32767, so 0.5 gives 16383.5 and rounds to 16384, and -1 gives -32767. Only
  // the clamped -3 reaches -32768.
  const Signal signal = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 2.0f, -3.0f};
  const std::vector<std::uint8_t> bytes = EncodeWav(signal);
  ASSERT_EQ(bytes.size(), 44u + 2 * signal.size());
  const WavResult read = DecodeWav(bytes);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.wav.sampleRate, 44100);
  EXPECT_EQ(read.wav.channels, 1);
  // Rounded to the nearest step; past full scale is clamped rather than wrapped.
  EXPECT_EQ(read.wav.samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 8192, 32767, -32768}));
  EXPECT_DOUBLE_EQ(read.wav.Seconds(), 8.0 / 44100.0);
  EXPECT_NEAR(read.wav.Channel(0)[1], 0.5f, 1e-4f);
  // Channels count from zero; asking for one the file lacks yields an empty signal.
  EXPECT_TRUE(read.wav.Channel(1).empty());
}

TEST(WavTest, MetadataChunksAreSkippedAndStereoIsSplit) {
  // A stereo file as other tools write it: a LIST chunk of odd length (padded) before the data.
  std::vector<std::uint8_t> bytes = EncodeWav({});
  bytes.resize(36);  // RIFF header and format chunk only
  // Channel count, byte rate and block size must agree: two channels of two bytes make a 4-byte
  // block, 44100 times a second.
  SetU16(bytes, 22, 2);
  SetU32(bytes, 28, 44100 * 4);
  SetU16(bytes, 32, 4);
  // The declared length of 3 leaves out the padding byte. A reader that did not skip it would look
  // for the next chunk one byte early.
  bytes = Bytes(bytes, {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
  bytes = Bytes(bytes, {'d', 'a', 't', 'a', 8, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0});
  // The RIFF size leaves out its own first 8 bytes: 36 + 12 + 16 = 64 bytes in all, so 56 is
  // stored.
  SetU32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
  const WavResult read = DecodeWav(bytes);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.wav.channels, 2);
  EXPECT_EQ(read.wav.samples, (std::vector<std::int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(read.wav.Channel(1).size(), 2u);
  // Duration counts frames, so four samples in two channels last two sample periods.
  EXPECT_DOUBLE_EQ(read.wav.Seconds(), 2.0 / 44100.0);
}

TEST(WavTest, FilesTheGameCannotPlayAreRefusedWithTheReason) {
  // Each case below damages its own copy of this valid mono file in one place, so the expected
  // reason has a single cause.
  const std::vector<std::uint8_t> good = EncodeWav({0.1f, 0.2f});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a RIFF/WAVE"});
  {
    auto b = good;
    b[8] = 'X';
    cases.push_back({"not WAVE", b, "not a RIFF/WAVE"});
  }
  {
    auto b = good;
    SetU16(b, 20, 3);  // IEEE float
    cases.push_back({"float samples", b, "not uncompressed PCM"});
  }
  {
    auto b = good;
    SetU16(b, 34, 8);
    cases.push_back({"8-bit", b, "not 16-bit"});
  }
  {
    auto b = good;
    // One 16-bit channel needs a block of 2 bytes, so 3 contradicts the other fields.
    SetU16(b, 32, 3);
    cases.push_back({"block size disagrees with channels", b, "inconsistent channel layout"});
  }
  {
    auto b = good;
    // The data chunk still declares 4 bytes, but only 3 remain.
    b.resize(b.size() - 1);
    cases.push_back({"truncated data", b, "past the end"});
  }
  {
    auto b = good;
    b.resize(36);
    cases.push_back({"no data", b, "no data chunk"});
  }
  {
    auto b = good;
    b[12] = 'j';  // the format chunk renamed: data arrives first
    cases.push_back({"data before format", b, "data chunk before format chunk"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WavResult read = DecodeWav(c.bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
  }
}

class WavFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming the folder after the test keeps the tests apart. It is removed but not created here,
    // so the writer has to make the whole path itself.
    folder = std::filesystem::temp_directory_path() /
             ("reelhand_wav_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(WavFileTest, WritesIntoNewFoldersAndLeavesNoTemporaryBehind) {
  const std::string path = (folder / "Game" / "win.wav").string();
  ASSERT_EQ(WriteFileAtomically(path, EncodeWav({0.25f, -0.25f})), "");
  // An empty string means success. The second clip is shorter, so a leftover sample from the first
  // would show up in the read below.
  ASSERT_EQ(WriteFileAtomically(path, EncodeWav({0.5f})), "");  // replacing works too
  const WavResult read = ReadWav(path);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.wav.samples, (std::vector<std::int16_t>{16384}));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(WavFileTest, ProblemsNameTheFile) {
  const std::string missing = (folder / "missing.wav").string();
  const WavResult read = ReadWav(missing);
  EXPECT_FALSE(read.ok());
  EXPECT_NE(read.error.find(missing), std::string::npos);

  // A folder cannot be created where a file already sits.
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // write is tried.
  std::ofstream(folder / "blocker") << "x";
  const std::string blocked = (folder / "blocker" / "clip.wav").string();
  const std::string error = WriteFileAtomically(blocked, EncodeWav({0.0f}));
  EXPECT_NE(error.find((folder / "blocker").string()), std::string::npos) << error;
}

}  // namespace
