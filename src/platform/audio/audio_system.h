#pragma once
// Holds the engine's audio device and advances it once a frame. A fresh engine plays through
// the null device; the app installs the SDL_mixer one for a window run.

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

#include <memory>

namespace platform {

class AudioSystem : public EngineSystem {
 public:
  /// Made by Engine::GetSystem, with the null device.
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  /// The device sources play through.
  AudioBackend& GetBackend() { return *backend_; }
  /// Replaces the device (this system owns it); voices on the old one are lost.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  /// The null device when it is the one in use (tests read what would be heard), else null.
  NullAudioBackend* GetNullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

  /// Advances the device by the frame's real time, before Update sees who is playing.
  void BeforeUpdate() override;

  /// The audio system of the current engine.
  static AudioSystem& Current();

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace platform
