#pragma once
// The audio device of a window run: SDL_mixer channels, one per voice, with each clip decoded
// once into a chunk (and once more per pitch it is played at, resampled).

#include "platform/audio/audio_backend.h"

#include <memory>
#include <string>

namespace platform {

class SdlAudioBackend : public AudioBackend {
 public:
  /// Opens the default audio output (44.1 kHz stereo); null with `error` set when there is none.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
               const void* source) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  bool IsAlive(VoiceId voice) const override;
  /// Lets go of the chunks of clips nothing holds any more.
  void Tick(float realSeconds) override;

 private:
  struct Impl;
  explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
