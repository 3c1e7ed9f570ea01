/*
 * Converts between float signals and 16-bit PCM WAV bytes, and moves those bytes to and from disk.
 * Encoding builds the whole file in memory as mono at kSampleRate; decoding accepts other rates
 * and channel counts and keeps the samples interleaved. Failures come back as text, with an empty
 * string meaning success, and reading a file adds its path to the decoder's message.
 */
#include "tools/synth/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace game::synth {
namespace {

// WAV numbers are stored low byte first. Bits above the lower 16 are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Neither this nor GetU32 checks bounds; the caller must know that the bytes from at onwards
// exist.
std::uint32_t GetU16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8);
}

std::uint32_t GetU32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return GetU16(in, at) | (GetU16(in, at + 2) << 16);
}

bool TagAt(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
  return std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

double WavData::Seconds() const {
  if (sampleRate <= 0 || channels <= 0) return 0.0;
  // The sample count covers all channels, so 88200 stereo samples at 44100 Hz last one second.
  return static_cast<double>(samples.size()) / channels / sampleRate;
}

Signal WavData::Channel(int channel) const {
  Signal out;
  if (channel < 0 || channel >= channels) return out;
  out.reserve(samples.size() / static_cast<std::size_t>(channels));
  // Samples are interleaved, so channel 1 of a stereo file takes indexes 1, 3, 5 and so on.
  for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += static_cast<std::size_t>(channels))
    out.push_back(static_cast<float>(samples[i]) / 32768.0f);
  return out;
}

std::vector<std::int16_t> ToPcm16(const Signal& signal) {
  std::vector<std::int16_t> pcm(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const double scaled = std::round(static_cast<double>(signal[i]) * 32767.0);
    // Clamping comes before the cast, because converting an out-of-range double to an integer is
    // undefined. A sample of 1.5 scales to about 49151 and is stored as 32767.
    pcm[i] = static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
  }
  return pcm;
}

std::vector<std::uint8_t> EncodeWav(const Signal& signal) {
  const std::vector<std::int16_t> pcm = ToPcm16(signal);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data header make 36. A signal of 100 samples has 200 data bytes, a size of 236
  // and a 244-byte file.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // uncompressed PCM
  PutU16(out, 1);  // mono
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate * 2);  // bytes per second
  PutU16(out, 2);                // bytes per frame
  PutU16(out, 16);               // bits per sample
  PutTag(out, "data");
  PutU32(out, dataBytes);
  // The cast keeps the two's complement bits, so -1 is written as FF FF.
  for (std::int16_t s : pcm) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

// Walks the chunks in file order, skipping unknown ones, and returns at the first data chunk. The
// format must come earlier, since the channel count is needed to check the data.
WavResult DecodeWav(const std::vector<std::uint8_t>& in) {
  WavResult result;
  const auto fail = [&](std::string why) {
    result.error = std::move(why);
    result.wav.samples.clear();
    return result;
  };
  // The length test comes first so that both tag reads stay inside the buffer.
  if (in.size() < 12 || !TagAt(in, 0, "RIFF") || !TagAt(in, 8, "WAVE")) return fail("not a RIFF/WAVE file");

  bool haveFormat = false;
  std::size_t at = 12;
  // A chunk header takes 8 bytes; a shorter remainder at the end is ignored.
  while (at + 8 <= in.size()) {
    const std::uint32_t size = GetU32(in, at + 4);
    const std::size_t body = at + 8;
    // Subtracting from the file size avoids an overflow that adding size to body could cause; the
    // loop condition guarantees body is not past the end.
    if (size > in.size() - body) return fail("chunk runs past the end of the file");
    if (TagAt(in, at, "fmt ")) {
      if (size < 16) return fail("format chunk too short");
      const std::uint32_t format = GetU16(in, body);
      const std::uint32_t channels = GetU16(in, body + 2);
      const std::uint32_t rate = GetU32(in, body + 4);
      const std::uint32_t blockAlign = GetU16(in, body + 12);
      const std::uint32_t bits = GetU16(in, body + 14);
      if (format != 1) return fail("not uncompressed PCM (format tag " + std::to_string(format) + ")");
      if (bits != 16) return fail("not 16-bit (" + std::to_string(bits) + " bits per sample)");
      if (channels == 0 || blockAlign != channels * 2) return fail("inconsistent channel layout");
      if (rate == 0) return fail("sample rate is zero");
      result.wav.channels = static_cast<int>(channels);
      result.wav.sampleRate = static_cast<int>(rate);
      haveFormat = true;
    } else if (TagAt(in, at, "data")) {
      if (!haveFormat) return fail("data chunk before format chunk");
      // A frame holds one 2-byte sample per channel, so stereo data must be a multiple of 4 bytes;
      // 10 bytes would fail.
      if (size % (2u * static_cast<std::uint32_t>(result.wav.channels)) != 0) return fail("data ends mid-frame");
      result.wav.samples.resize(size / 2);
      for (std::size_t i = 0; i < result.wav.samples.size(); ++i)
        result.wav.samples[i] = static_cast<std::int16_t>(GetU16(in, body + 2 * i));
      return result;
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1u);
  }
  return fail(haveFormat ? "no data chunk" : "no format chunk");
}

WavResult ReadWav(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    WavResult result;
    result.error = path + ": cannot open";
    return result;
  }
  // The extra parentheses keep this from being read as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  WavResult result = DecodeWav(bytes);
  if (!result.ok()) result.error = path + ": " + result.error;
  return result;
}

std::string WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) return target.parent_path().string() + ": cannot create folder (" + ec.message() + ")";
  }
  // The temporary file sits beside the target, so the rename stays within one folder and the old
  // file remains in place until the new one is fully written.
  const fs::path temporary = target.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return temporary.string() + ": cannot open for writing";
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check brings out errors from buffered writes. The stream then closes at
    // the end of the block, ahead of the rename.
    file.flush();
    if (!file) return temporary.string() + ": write failed";
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    // The message is saved first because the cleanup below overwrites ec.
    const std::string why = ec.message();
    fs::remove(temporary, ec);
    return path + ": cannot replace (" + why + ")";
  }
  return {};
}

}  // namespace game::synth
