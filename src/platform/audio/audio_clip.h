#pragma once
// A sound loaded from the resource root (WAV or Ogg Vorbis under assets/), or made in code:
// the file's bytes for the audio device and what its header says (length, rate, channels).

#include "platform/core/resources.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioClip : public Asset {
 public:
  /// The file format of `bytes`.
  enum class Format { Wav, OggVorbis };

  Format format = Format::Wav;
  /// The file's bytes, handed to the audio device as they are.
  std::string bytes;
  /// Samples per second and channels, from the header.
  int frequency = 0;
  int channels = 0;
  /// Length in sample frames.
  std::uint64_t samples = 0;

  /// Length in seconds.
  float GetLength() const {
    return frequency > 0 ? static_cast<float>(static_cast<double>(samples) / frequency) : 0.0f;
  }
  /// The clip's name: the last part of its resource path ("Sounds/Bgm/bg1" is "bg1").
  const std::string& GetName() const { return name_; }

  /// Loads "<path>.wav" or "<path>.ogg"; null with `error` set when the file is not a WAV or
  /// Ogg Vorbis file whose header can be read.
  static std::shared_ptr<AudioClip> LoadResource(ResourceCache& cache, const std::string& path, std::string* error);
  /// A clip from file bytes (WAV or Ogg Vorbis, told apart by their signatures).
  static std::shared_ptr<AudioClip> FromBytes(std::string bytes, std::string name, std::string* error);
  /// A silent 16-bit mono WAV clip of `seconds` at `frequency`, for tests and placeholders.
  static std::shared_ptr<AudioClip> CreateSilent(std::string name, float seconds, int frequency = 44100);

 private:
  std::string name_;
};

}  // namespace platform
