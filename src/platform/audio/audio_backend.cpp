/*
 * Hands out voice ids and simulates playback without sound. Play appends a record, Tick moves
 * running records on and marks them ended, and the other calls look a record up by its id. Ended
 * records stay until ForgetEnded, and pointers from Find or GetAudible may dangle after the next
 * Play or ForgetEnded, since both can move the vector's elements.
 */
#include "platform/audio/audio_backend.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

VoiceId AudioBackend::NewVoiceId() {
  // Counts from 1 because 0 means no voice. One counter serves all devices, so an id from a
  // replaced device matches nothing on its successor.
  static std::atomic<VoiceId> next{1};
  return next.fetch_add(1);
}

VoiceId NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
                               const void* source) {
  if (!clip) return 0;
  Voice v;
  v.id = NewVoiceId();
  v.clip = clip;
  v.source = source;
  v.settings = settings;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

NullAudioBackend::Voice* NullAudioBackend::FindMutable(VoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  return it == voices_.end() ? nullptr : &*it;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId id) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  return it == voices_.end() ? nullptr : &*it;
}

void NullAudioBackend::Stop(VoiceId voice) {
  if (Voice* v = FindMutable(voice)) v->ended = true;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (Voice* v = FindMutable(voice); v && !v->ended) v->paused = paused;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
  Voice* v = FindMutable(voice);
  if (!v || v->ended) return;
  // Pitch and loop keep the values given to Play.
  v->settings.volume = settings.volume;
  v->settings.muted = settings.muted;
}

bool NullAudioBackend::IsAlive(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && !v->ended;
}

void NullAudioBackend::Tick(float realSeconds) {
  for (Voice& v : voices_) {
    if (v.ended || v.paused) continue;
    // A negative pitch counts as 0, so the position stands still instead of running backwards.
    v.position += realSeconds * std::max(v.settings.pitch, 0.0f);
    const float length = v.clip->GetLength();
    if (v.position < length) continue;
    if (v.settings.loop && length > 0) {
      // Keeps the overshoot, so loops do not drift: 2.3 s into a 2 s clip becomes 0.3 s. A looped
      // clip of length 0 ends instead, as fmod by 0 gives no number.
      v.position = std::fmod(v.position, length);
    } else {
      v.ended = true;
    }
  }
}

std::vector<const NullAudioBackend::Voice*> NullAudioBackend::GetAudible() const {
  std::vector<const Voice*> out;
  for (const Voice& v : voices_) {
    if (!v.ended && !v.paused && !v.settings.muted && v.settings.volume > 0) out.push_back(&v);
  }
  return out;
}

void NullAudioBackend::ForgetEnded() {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }), voices_.end());
}

}  // namespace platform
