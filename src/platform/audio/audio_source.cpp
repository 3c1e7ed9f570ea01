/*
 * Turns a source's settings and calls into voices on the current audio device. The source
 * remembers one voice id for its own clip and a list of ids for its one-shots; volume and mute
 * changes are pushed to all of them, while pitch and loop are read when a voice starts. Enabling
 * the source may start its clip, and disabling it stops everything.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

namespace {
// Looked up for each operation rather than stored, because the audio system's device can be
// replaced.
AudioBackend& Device() { return AudioSystem::Current().GetBackend(); }
}  // namespace

VoiceSettings AudioSource::SettingsFor(float volumeScale, bool loop) const {
  // The product is clamped, so a scale above 1 can lift a quiet source but not pass full volume:
  // 0.5 times 3 gives 1.
  return {std::clamp(volume_ * volumeScale, 0.0f, 1.0f), pitch_, loop, mute_};
}

// Voices end on the device without telling the source, so finished ones are dropped when the list
// is next used. The list is mutable to let the const count do this too.
void AudioSource::PruneOneShots() const {
  AudioBackend& device = Device();
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&device](const OneShot& s) { return !device.IsAlive(s.voice); }),
                  oneShots_.end());
}

void AudioSource::ApplyToVoices() {
  AudioBackend& device = Device();
  if (voice_) device.Update(voice_, SettingsFor(1, loop_));
  PruneOneShots();
  // Each one-shot keeps the scale it was started with: at scale 0.4, a source volume of 0.5 gives
  // 0.2.
  for (const OneShot& s : oneShots_) device.Update(s.voice, SettingsFor(s.volumeScale, false));
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyToVoices();
}

// The lower limit keeps the speed above 0, as a device may divide by it when resampling.
void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.01f, 3.0f); }

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyToVoices();
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource::Play on '{}': the source is disabled or its object inactive; enable it first",
                 GetGameObject()->GetName());
    return;
  }
  AudioBackend& device = Device();
  // The old voice has to be stopped before its id is overwritten; afterwards the source could no
  // longer reach it.
  if (voice_) device.Stop(voice_);
  voice_ = 0;
  paused_ = false;
  if (clip_) voice_ = device.Play(clip_, SettingsFor(1, loop_), this);
}

void AudioSource::Stop() {
  AudioBackend& device = Device();
  if (voice_) device.Stop(voice_);
  voice_ = 0;
  paused_ = false;
  for (const OneShot& s : oneShots_) device.Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::Pause() {
  AudioBackend& device = Device();
  paused_ = true;
  if (voice_) device.SetPaused(voice_, true);
  for (const OneShot& s : oneShots_) device.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
  AudioBackend& device = Device();
  paused_ = false;
  if (voice_) device.SetPaused(voice_, false);
  for (const OneShot& s : oneShots_) device.SetPaused(s.voice, false);
}

// The device counts a paused voice as alive, so the pause is checked separately.
bool AudioSource::IsPlaying() const { return voice_ && !paused_ && Device().IsAlive(voice_); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Error("AudioSource::PlayOneShot on '{}' was given no clip", GetGameObject()->GetName());
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource::PlayOneShot on '{}': the source is disabled or its object inactive",
                 GetGameObject()->GetName());
    return;
  }
  PruneOneShots();
  volumeScale = std::max(volumeScale, 0.0f);
  // The device returns 0 when it cannot play the clip; nothing is then recorded.
  if (VoiceId voice = Device().Play(clip, SettingsFor(volumeScale, false), this)) {
    oneShots_.push_back({voice, volumeScale});
  }
}

int AudioSource::GetOneShotCount() const {
  PruneOneShots();
  return static_cast<int>(oneShots_.size());
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("playOnAwake", &AudioSource::playOnAwake)
      .Setter("clip", &AudioSource::SetClip)
      .Setter("volume", &AudioSource::SetVolume)
      .Setter("pitch", &AudioSource::SetPitch)
      .Setter("loop", &AudioSource::SetLoop)
      .Setter("mute", &AudioSource::SetMute)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace platform
