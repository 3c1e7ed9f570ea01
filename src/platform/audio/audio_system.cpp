/*
 * Keeps a device in place at all times: the null device at first, and again whenever SetBackend is
 * given null. Before each update the device advances by the unscaled frame time.
 */
#include "platform/audio/audio_system.h"

namespace platform {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::BeforeUpdate() { backend_->Tick(engine_.GetTimeState().unscaledDeltaTime); }

AudioSystem& AudioSystem::Current() { return Engine::Current().GetSystem<AudioSystem>(); }

}  // namespace platform
