/*
 * Converts between signals and Ogg Vorbis entirely in memory. Encoding pushes blocks of samples
 * through the Vorbis analysis stages, packs the resulting packets into Ogg pages and appends those
 * to a byte vector. Decoding lets libvorbisfile pull bytes through a small cursor and collects
 * 16-bit samples. The file reader picks a decoder from the leading bytes, not from the file name.
 */
#include "tools/synth/ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace game::synth {
namespace {

// Frames handed to the encoder at a time.
constexpr std::size_t kBlock = 4096;

// The page points into memory owned by the ogg stream, which later calls may reuse, so its bytes
// are copied out at once.
void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// libvorbisfile reads through these callbacks, so a file in memory needs no temporary file.
struct Reader {
  // Borrowed, not owned: the vector must outlive the OggVorbis_File that reads through it.
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

// Follows the fread contract, returning whole items rather than bytes. At the end of the data it
// returns 0, which libvorbisfile takes as end of file.
std::size_t ReadBytes(void* into, std::size_t size, std::size_t count, void* source) {
  auto* reader = static_cast<Reader*>(source);
  const std::size_t left = reader->bytes->size() - reader->at;
  const std::size_t n = size == 0 ? 0 : std::min(left, size * count);
  if (n > 0) std::memcpy(into, reader->bytes->data() + reader->at, n);  // an empty file has no data()
  reader->at += n;
  return size == 0 ? 0 : n / size;
}

// Follows fseek: 0 on success, -1 for a target outside the data, which leaves the cursor where it
// was. The end itself is a valid target. With 100 bytes, offset -10 from SEEK_END lands on 90.
int SeekBytes(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<Reader*>(source);
  const auto size = static_cast<ogg_int64_t>(reader->bytes->size());
  ogg_int64_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(reader->at);
  if (whence == SEEK_END) to += size;
  if (to < 0 || to > size) return -1;
  reader->at = static_cast<std::size_t>(to);
  return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const Signal& signal, double quality, std::uint32_t serial,
                                          const std::string& title) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // One channel, with the bitrate varying to hold the quality. Refused settings give an empty
  // result, which callers treat as failure.
  if (vorbis_encode_init_vbr(&info, 1, kSampleRate, static_cast<float>(quality)) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_comment_add_tag(&comment, "ENCODER", "reelhand-synth");

  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));

  // A Vorbis stream must begin with these three packets in this order; a decoder cannot read audio
  // without them.
  ogg_packet identification, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
  ogg_stream_packetin(&stream, &identification);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  // The headers end on a page of their own, as the format asks, so audio starts on a fresh page.
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  bool ended = false;
  std::size_t at = 0;
  while (!ended) {
    // A signal of 10000 samples goes in as 4096, 4096 and 1808, and the next pass finds a count of
    // 0.
    const std::size_t count = std::min(kBlock, signal.size() - at);
    if (count == 0) {
      // Without this call the encoder would keep waiting for more input, and the last page would
      // never carry the end mark that stops the outer loop.
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      std::copy(signal.begin() + static_cast<std::ptrdiff_t>(at),
                signal.begin() + static_cast<std::ptrdiff_t>(at + count), buffer[0]);
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      at += count;
    }
    // The encoder buffers input, so one write may yield no blocks or several. Each level is
    // drained before more samples go in: blocks into packets, packets into pages.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        // Unlike the flush used for the headers, this gives a page only once enough data has
        // gathered or the stream has ended.
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }

  // Torn down in reverse order of setup, because the block depends on the dsp state and that in
  // turn on info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

WavResult DecodeOggVorbis(const std::vector<std::uint8_t>& bytes) {
  WavResult result;
  Reader reader{&bytes};
  // There is no close callback, since the bytes belong to the caller.
  const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
  OggVorbis_File file;
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
    result.error = "not an Ogg Vorbis stream";
    return result;
  }
  const vorbis_info* info = ov_info(&file, -1);
  result.wav.sampleRate = static_cast<int>(info->rate);
  result.wav.channels = info->channels;
  char buffer[8192];
  int section = 0;
  for (;;) {
    // Little-endian, 16-bit, signed: the samples SDL_mixer asks the decoder for.
    const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == 0) break;
    // A negative count is an error code. Samples decoded so far are dropped, so a failed result
    // carries no partial audio.
    if (got < 0) {
      result.error = "damaged Vorbis data";
      result.wav.samples.clear();
      break;
    }
    for (long i = 0; i + 1 < got; i += 2) {
      const auto lo = static_cast<std::uint8_t>(buffer[i]);
      const auto hi = static_cast<std::uint8_t>(buffer[i + 1]);
      // The low byte comes first: 0x34 then 0x12 gives 0x1234, and 0xFF twice gives -1. Channels
      // stay interleaved as decoded.
      result.wav.samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8))));
    }
  }
  // Reached after success and after damaged data alike, so the decoder's memory is released on
  // both paths.
  ov_clear(&file);
  return result;
}

WavResult ReadSoundFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    WavResult result;
    result.error = path + ": cannot open";
    return result;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The size test comes first so that a file under four bytes is not read past its end. Anything
  // without the Ogg capture pattern goes to the WAV decoder, which reports its own errors.
  const bool ogg = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "OggS");
  WavResult result = ogg ? DecodeOggVorbis(bytes) : DecodeWav(bytes);
  if (!result.ok()) result.error = path + ": " + result.error;
  return result;
}

}  // namespace game::synth
