/*
 * Builds clips from WAV or Ogg Vorbis bytes by reading just enough of the headers to learn
 * channels, rate and length; the samples are not decoded. LoadResource reads a file and
 * CreateSilent composes one in memory, and both pass through FromBytes, which picks the reader by
 * signature and keeps the bytes once the reader succeeds.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>

namespace platform {

namespace {

// Reads four bytes, lowest first, whatever the byte order of the machine: 44 AC 00 00 (hex) gives
// 44100. The caller must have checked that at + 4 lies within the string. The casts to unsigned
// char stop bytes above 7F from being sign-extended into the higher bits.
std::uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint64_t Le64(const std::string& b, size_t at) {
  return static_cast<std::uint64_t>(Le32(b, at)) | static_cast<std::uint64_t>(Le32(b, at + 4)) << 32;
}

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones, until it meets "data".
// The format chunk has to come first, because the length in frames needs its block size; a file
// with the two reversed is refused.
bool ReadWav(const std::string& b, AudioClip& clip, std::string& error) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = "is not a RIFF/WAVE file";
    return false;
  }
  int blockAlign = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    // Widened to 64 bits so that body + size cannot wrap, even for the largest 32-bit size.
    std::uint64_t size = Le32(b, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) break;
      clip.channels = Le16(b, body + 2);
      clip.frequency = static_cast<int>(Le32(b, body + 4));
      blockAlign = Le16(b, body + 12);
      haveFormat = true;
    } else if (id == "data") {
      // Some writers leave the size unset while streaming; the rest of the file is the data.
      if (size == 0xFFFFFFFFu || body + size > b.size()) size = b.size() - body;
      if (!haveFormat || blockAlign <= 0 || clip.frequency <= 0 || clip.channels <= 0) break;
      // The block size covers one sample of every channel, so 88200 bytes in blocks of 2 make
      // 44100 frames; an incomplete last block is not counted.
      clip.samples = size / static_cast<std::uint64_t>(blockAlign);
      return true;
    }
    at = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  error = "has no readable \"fmt \" and \"data\" chunks";
  return false;
}

// Takes channels and rate from the first page and the length from the last page of the same stream
// that carries a position, so no audio packet has to be decoded.
bool ReadOggVorbis(const std::string& b, AudioClip& clip, std::string& error) {
  // The first page carries the identification header: segment table, then "\x01vorbis".
  if (b.size() < 28 || b.compare(0, 4, "OggS") != 0) {
    error = "is not an Ogg file";
    return false;
  }
  // Byte 26 holds the number of segment table entries and the table starts at byte 27, so the
  // packet follows it: with one entry it starts at byte 28.
  const size_t segments = static_cast<unsigned char>(b[26]);
  const size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b.compare(packet, 7, "\x01vorbis") != 0) {
    error = "is an Ogg file without a Vorbis stream";
    return false;
  }
  // Identifies the stream, so that pages of other streams in the file do not supply the length.
  const std::uint32_t serial = Le32(b, 14);
  clip.channels = static_cast<unsigned char>(b[packet + 11]);
  clip.frequency = static_cast<int>(Le32(b, packet + 12));
  if (clip.channels <= 0 || clip.frequency <= 0) {
    error = "has a Vorbis header without channels or rate";
    return false;
  }
  // The last page of the stream holds the position of its final sample.
  size_t at = b.rfind("OggS");
  while (at != std::string::npos) {
    if (at + 27 <= b.size() && Le32(b, at + 14) == serial) {
      const std::uint64_t granule = Le64(b, at + 6);
      if (granule != ~std::uint64_t(0)) {  // all ones: no packet ends on this page
        clip.samples = granule;
        return true;
      }
    }
    // Searches on towards the front. At position 0 the search must end here, as at - 1 would wrap
    // round to npos and start again from the end of the file.
    at = at == 0 ? std::string::npos : b.rfind("OggS", at - 1);
  }
  error = "has no page with a sample position";
  return false;
}

std::string LastPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Anything without the Ogg signature goes to the WAV reader, so unknown data gets that reader's
// message. On failure the result is null and `error`, which may be null, receives a phrase that
// LoadResource completes with the file's name.
std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string bytes, std::string name, std::string* error) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  std::string problem;
  bool ok = false;
  if (bytes.compare(0, 4, "OggS") == 0) {
    clip->format = Format::OggVorbis;
    ok = ReadOggVorbis(bytes, *clip, problem);
  } else {
    clip->format = Format::Wav;
    ok = ReadWav(bytes, *clip, problem);
  }
  if (!ok) {
    if (error) *error = problem;
    return nullptr;
  }
  clip->bytes = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(ResourceCache& cache, const std::string& path, std::string* error) {
  std::string file = cache.Resolve(path, {".wav", ".ogg"});
  // A path that resolves to no file gives null and leaves `error` untouched; the failures below
  // write to it, so here it must not be null.
  if (file.empty()) return nullptr;
  std::string bytes;
  if (!ResourceCache::ReadFile(file, bytes)) {
    *error = "cannot read audio clip '" + file + "'";
    return nullptr;
  }
  std::string problem;
  auto clip = FromBytes(std::move(bytes), LastPart(path), &problem);
  if (!clip) *error = "audio clip '" + file + "' " + problem;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float seconds, int frequency) {
  frequency = frequency > 0 ? frequency : 44100;
  // Negative lengths become 0, and adding 0.5 rounds to the nearest frame: 0.5 s at 44100 gives
  // 22050 frames, or 44100 data bytes.
  const std::uint32_t frames =
      static_cast<std::uint32_t>(std::max(seconds, 0.0f) * static_cast<float>(frequency) + 0.5f);
  const std::uint32_t dataBytes = frames * 2;
  std::string b;
  auto put32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&b](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  b += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  put32(36 + dataBytes);
  b += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<std::uint32_t>(frequency));
  // Bytes per second, followed by bytes per frame and bits per sample; all three must agree with
  // 16-bit mono.
  put32(static_cast<std::uint32_t>(frequency) * 2);
  put16(2);
  put16(16);
  b += "data";
  put32(dataBytes);
  b.append(dataBytes, '\0');
  return FromBytes(std::move(b), std::move(name), nullptr);
}

}  // namespace platform
