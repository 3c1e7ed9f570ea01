#pragma once
// Reading and writing 16-bit PCM WAV files, the format the game's short cues ship in.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/signal.h"

namespace game::synth {

/// The contents of a 16-bit PCM WAV file.
struct WavData {
  int sampleRate = kSampleRate;       ///< samples per second per channel
  int channels = 1;                   ///< 1 mono, 2 stereo
  std::vector<std::int16_t> samples;  ///< interleaved when there is more than one channel

  /// Seconds of audio.
  double Seconds() const;
  /// Channel `channel` as floats in [-1, 1).
  Signal Channel(int channel) const;
};

/// A WavData read from memory, or why it is not a file the game can play.
struct WavResult {
  WavData wav;        ///< the file's contents; empty on error
  std::string error;  ///< empty on success
  /// True when the bytes held a playable file.
  bool ok() const { return error.empty(); }
};

/// Converts `signal` to 16-bit samples (rounded; anything past full scale is clamped).
std::vector<std::int16_t> ToPcm16(const Signal& signal);

/// The bytes of a mono 16-bit PCM WAV file holding `signal`.
std::vector<std::uint8_t> EncodeWav(const Signal& signal);

/// Parses the bytes of a WAV file; only uncompressed 16-bit PCM is accepted, and unknown
/// chunks (metadata) are skipped.
WavResult DecodeWav(const std::vector<std::uint8_t>& bytes);

/// Reads and parses the file at `path`; the error names the file.
WavResult ReadWav(const std::string& path);

/// Writes `bytes` to `path` through a temporary file renamed into place, so a reader never
/// sees half a file. Returns an empty string, or what went wrong with the file named.
std::string WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace game::synth
