/*
 * Plays music, effects and voice lines, each kind with its own source and volume. The volumes are
 * static: read from the preferences on first use, changed in memory by the setters and written
 * back only by Save. Effects and voice lines played by name pass through one clip cache, while
 * music is loaded directly and its old clip unloaded on a change of track. Awake makes the first
 * manager the shared instance, and ButtonAudio reaches it through Get.
 */
#include "audio/audio_manager.h"

#include "audio/music_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/resources.h"
#include "platform/ui/button.h"

namespace game {

using platform::PlayerPrefs;

namespace {
constexpr const char* kPrefVoiceVolume = "VOICE_VOLUME";
}  // namespace

float AudioManager::ReadVolume(platform::Static<float>& volume, const char* key, float fallback) {
  // -1 marks a volume not read yet, so the preferences are not asked again once a value is held,
  // and 0 still counts as a real, silent volume.
  if (volume.get() == -1.0f) volume = PlayerPrefs::GetFloat(key, fallback);
  return volume;
}

float AudioManager::BgmVolume() { return ReadVolume(bgmVolume, PREF_BGM_VOLUME, DefaultBgmVolume); }
float AudioManager::SfxVolume() { return ReadVolume(sfxVolume, PREF_SFX_VOLUME, DefaultSfxVolume); }
float AudioManager::VoiceVolume() { return ReadVolume(voiceVolume, kPrefVoiceVolume, DefaultVoiceVolume); }

void AudioManager::SetBgmVolume(float value) {
  bgmVolume = value;
  // With a track scale of 0.2 and a value of 0.5 the source gets 0.1. Without a manager or source
  // the value is still kept, and the next PlayBgm applies it.
  if (AudioManager* manager = Get(); manager && manager->m_BgmSource) {
    manager->m_BgmSource->SetVolume(bgmVolumeScale * (DefaultBgmVolumeScale * value));
  }
}
void AudioManager::SetSfxVolume(float value) { sfxVolume = value; }
void AudioManager::SetVoiceVolume(float value) { voiceVolume = value; }

// The getters are used rather than the fields so that a volume not read yet is loaded first;
// otherwise its -1 marker would be stored.
void AudioManager::Save() {
  PlayerPrefs::SetFloat(PREF_BGM_VOLUME, BgmVolume());
  PlayerPrefs::SetFloat(PREF_SFX_VOLUME, SfxVolume());
  PlayerPrefs::SetFloat(kPrefVoiceVolume, VoiceVolume());
  PlayerPrefs::Save();
}

void AudioManager::Awake() {
  if (Get()) {
    // The first manager serves the whole run; a scene's own copy goes at once.
    platform::DestroyImmediate(GetGameObject());
    return;
  }
  platform::DontDestroyOnLoad(GetGameObject());
  instance.Claim(this);
}

void AudioManager::OnEnable() {
  // A duplicate turned away by Awake must not start music, nor must enabling the manager a second
  // time. The flag is set before the MusicController check, so the choice between the two is made
  // once.
  if (enabledOnce_ || Get() != this) return;
  enabledOnce_ = true;
  // The game's music is MusicController's; this manager's track plays only where it is alone.
  if (MusicController::Get()) {
    platform::Log::Debug("AudioManager: MusicController plays the music here; bg1 is not started");
    return;
  }
  PlayBgm("bg1", 0.2f);
}

void AudioManager::PlayBgm(const std::string& audioName, float volumeScale) {
  bgmVolumeScale = volumeScale;
  platform::AudioSource* source = m_BgmSource.Get();
  if (!source) return;
  source->SetVolume(bgmVolumeScale * (BgmVolume() * DefaultBgmVolumeScale));
  if (const Clip& current = source->GetClip()) {
    // The clip's name is compared with the bare track name, without the folder. On a match the
    // clip stays, but the volume set above has already taken effect.
    if (current->GetName() == audioName) {
      if (!source->IsPlaying()) source->Play();
      return;
    }
    StopBgm(true);
  }
  // A missing track is not reported: the source stays silent.
  source->SetClip(platform::Resources::Load<platform::AudioClip>(m_BgmPath + "/" + audioName));
  if (source->GetClip()) source->Play();
}

void AudioManager::StopBgm(bool clearClip) {
  platform::AudioSource* source = m_BgmSource.Get();
  if (!source) return;
  if (source->IsPlaying()) source->Stop();
  if (clearClip && source->GetClip()) {
    // This copy shares ownership, so the clip is still alive for Unload after the source has let
    // go of it.
    const Clip clip = source->GetClip();
    source->SetClip(nullptr);
    platform::Resources::Cache().Unload(clip.get());
  }
}

void AudioManager::SetPauseBgm(bool pause) {
  m_PauseBgm = pause;
  if (!m_BgmSource) return;
  if (pause) {
    m_BgmSource->Pause();
  } else {
    m_BgmSource->UnPause();
  }
}

void AudioManager::CacheClip(const std::string& path, const std::string& audioName) {
  // The key is the bare name without the folder, so effects and voice lines share one set of
  // names, and the first entry stored under a name is the one used.
  if (m_AudioDict.count(audioName)) return;
  const std::string full = path + "/" + audioName;
  Clip clip = platform::Resources::Load<platform::AudioClip>(full);
  if (!clip) platform::Log::Error("audioclip not found {}", full);
  // Kept even when empty, so a missing name is looked for and reported only once.
  m_AudioDict.emplace(audioName, std::move(clip));
}

void AudioManager::CacheClip(const Clip& clip, const std::string& audioName) { m_AudioDict.emplace(audioName, clip); }

void AudioManager::CacheSfx(const std::vector<std::string>& names) {
  for (const std::string& name : names) CacheClip(m_SfxPath, name);
}

void AudioManager::CacheSfx(const std::string& audioName) { CacheClip(m_SfxPath, audioName); }

AudioManager::Clip AudioManager::GetCached(const std::string& audioName) const {
  auto it = m_AudioDict.find(audioName);
  return it == m_AudioDict.end() ? nullptr : it->second;
}

void AudioManager::PlaySfx(const std::string& audioName, float volumeScale, bool oneShot, bool isLoop) {
  CacheClip(m_SfxPath, audioName);
  platform::AudioSource* source = m_SfxSource.Get();
  if (!source) return;
  source->SetVolume(SfxVolume() * DefaultSfxVolumeScale * volumeScale);
  const Clip clip = GetCached(audioName);
  if (!clip) return;  // reported once when it was cached
  if (oneShot) {
    source->PlayOneShot(clip, source->GetVolume());
  } else {
    // Set on each play of this kind, so a loop from an earlier call does not carry over to this
    // clip.
    source->SetLoop(isLoop);
    source->SetClip(clip);
    source->Play();
  }
}

void AudioManager::PlaySfx(const std::vector<std::string>& names, float volumeScale) {
  if (names.empty()) return;
  // The index relies on Range leaving out its upper end: three names give 0, 1 or 2. An empty list
  // has to return first, since it has no valid index.
  const int index = platform::Random::Range(0, static_cast<int>(names.size()));
  PlaySfx(names[static_cast<size_t>(index)], volumeScale, true, false);
}

void AudioManager::PlaySfx(const std::vector<Clip>& clips, float volumeScale) {
  if (clips.empty()) return;
  const int index = platform::Random::Range(0, static_cast<int>(clips.size()));
  PlaySfx(clips[static_cast<size_t>(index)], volumeScale);
}

void AudioManager::PlaySfx(const Clip& audioClip, float volumeScale) {
  if (!m_SfxSource || !audioClip) return;
  m_SfxSource->PlayOneShot(audioClip, SfxVolume() * DefaultSfxVolumeScale * volumeScale);
}

void AudioManager::StopSfx() {
  if (m_SfxSource) m_SfxSource->Stop();
}

void AudioManager::PlayButtonTapSfx() { PlaySfx(m_ButtonTapSfx, 1.0f, true, false); }
void AudioManager::ClickButton() { PlaySfx(m_ButtonTapSfx, 1.0f, true, false); }

float AudioManager::PlayVoice(const Clip& audioClip, float volumeScale) {
  // A clip's length is returned even without a voice source, so a caller that times itself by the
  // result waits as long as if the line were heard.
  if (!m_VoiceSource || !audioClip) return audioClip ? audioClip->GetLength() : 0.0f;
  m_VoiceSource->SetVolume(VoiceVolume() * DefaultVoiceVolumeScale * volumeScale);
  m_VoiceSource->PlayOneShot(audioClip, m_VoiceSource->GetVolume());
  return audioClip->GetLength();
}

void AudioManager::PlayVoice(const std::string& audioName, float volumeScale, bool playOneShot) {
  CacheClip(m_VoicePath, audioName);
  platform::AudioSource* source = m_VoiceSource.Get();
  if (!source) return;
  source->SetVolume(VoiceVolume() * DefaultVoiceVolumeScale * volumeScale);
  const Clip clip = GetCached(audioName);
  if (!clip) return;
  if (playOneShot) {
    source->PlayOneShot(clip, source->GetVolume());
  } else {
    source->SetClip(clip);
    source->Play();
  }
}

void AudioManager::SetVoicePitch(float pitch) {
  if (m_VoiceSource) m_VoiceSource->SetPitch(pitch);
}

void AudioManager::ClearCacheClip(const std::string& audioName, bool unloadClip) {
  auto it = m_AudioDict.find(audioName);
  if (it == m_AudioDict.end()) return;
  // Unload needs the entry's clip, so it comes before the erase that ends the entry. Without
  // `unloadClip` only the cache's own share of the clip is released.
  if (unloadClip && it->second) platform::Resources::Cache().Unload(it->second.get());
  m_AudioDict.erase(it);
}

void AudioManager::ClearCacheClip() {
  // Empty entries have nothing to unload, but clearing forgets them too, so a missing clip is
  // looked for and reported again on its next use.
  for (const auto& [name, clip] : m_AudioDict) {
    if (clip) platform::Resources::Cache().Unload(clip.get());
  }
  m_AudioDict.clear();
}

float AudioManager::GetLength(const std::string& audioName) const {
  const Clip clip = GetCached(audioName);
  return clip ? clip->GetLength() : 0.0f;
}

void AudioManager::Reflect(platform::TypeBuilder<AudioManager>& t) {
  t.Field("m_BgmSource", &AudioManager::m_BgmSource)
      .Field("m_SfxSource", &AudioManager::m_SfxSource)
      .Field("m_VoiceSource", &AudioManager::m_VoiceSource)
      .Method("ClickButton", &AudioManager::ClickButton);
}

void ButtonAudio::Awake() {
  if (auto* button = GetGameObject()->GetComponent<platform::Button>()) {
    // The listener holds a Ref instead of a bare pointer, so a click that comes after this
    // component is destroyed does nothing, even if the button lives on.
    button->onClick.Add([self = platform::Ref<ButtonAudio>(this)] {
      if (self) self->Play();
    });
  }
}

void ButtonAudio::Play() {
  if (AudioManager* manager = AudioManager::Get()) manager->PlaySfx("sfx_button_tap", 1.0f, true, false);
}

}  // namespace game
