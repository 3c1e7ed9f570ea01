#pragma once
// A general audio player that lives across scenes: music loaded by name from "Sounds/Bgm",
// effects and voice lines played by name from a cache of loaded clips, and three volumes kept
// in the preferences store. The game's own sounds are MusicController's: while one is
// registered this manager starts no music of its own, so the two never play over each other.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace game {

class AudioManager : public platform::Component {
 public:
  using Clip = std::shared_ptr<platform::AudioClip>;

  static constexpr float DefaultBgmVolume = 1.0f;
  static constexpr float DefaultSfxVolume = 1.0f;
  static constexpr float DefaultVoiceVolume = 1.0f;
  static constexpr float DefaultBgmVolumeScale = 1.0f;
  static constexpr float DefaultSfxVolumeScale = 1.0f;
  static constexpr float DefaultVoiceVolumeScale = 1.0f;
  static constexpr const char* PREF_SFX_VOLUME = "SFX_VOLUME";
  static constexpr const char* PREF_BGM_VOLUME = "BGM_VOLUME";

  /// The single live manager.
  static inline platform::Instance<AudioManager> instance{};
  static AudioManager* Get() { return instance.Get(); }

  /// Current volumes; -1 until first read from the preferences store.
  static inline platform::Static<float> bgmVolume{-1.0f};
  static inline platform::Static<float> sfxVolume{-1.0f};
  static inline platform::Static<float> voiceVolume{-1.0f};
  /// Multiplier of the music being played, set by the last PlayBgm.
  static inline platform::Static<float> bgmVolumeScale{1.0f};

  /// Music volume, read from "BGM_VOLUME" on first use; writing sets the music source at once.
  static float BgmVolume();
  static void SetBgmVolume(float value);
  /// Effects volume ("SFX_VOLUME"); writing affects later plays only.
  static float SfxVolume();
  static void SetSfxVolume(float value);
  /// Voice volume ("VOICE_VOLUME"); writing affects later plays only.
  static float VoiceVolume();
  static void SetVoiceVolume(float value);
  /// Writes the three volumes to the preferences store and flushes it.
  static void Save();

  std::string m_BgmPath = "Sounds/Bgm";
  std::string m_SfxPath = "Sounds/Sfx";
  std::string m_VoicePath = "Sounds/Voice";
  std::string m_ButtonTapSfx = "sfx_button_tap";
  platform::Ref<platform::AudioSource> m_BgmSource;
  platform::Ref<platform::AudioSource> m_SfxSource;
  platform::Ref<platform::AudioSource> m_VoiceSource;

  const std::string& sfxPath() const { return m_SfxPath; }
  const std::string& bgmPath() const { return m_BgmPath; }
  const std::string& voicePath() const { return m_VoicePath; }
  platform::AudioSource* voiceSource() const { return m_VoiceSource.Get(); }

  /// Plays music `audioName` from the music folder; a track already playing is never restarted.
  void PlayBgm(const std::string& audioName, float volumeScale = 1.0f);
  /// Stops the music; with `clearClip`, also lets its clip go.
  void StopBgm(bool clearClip = false);
  /// Pauses (true) or resumes (false) the music.
  void SetPauseBgm(bool pause);

  /// Plays effect `audioName` from the effects folder, once or as the source's own clip.
  void PlaySfx(const std::string& audioName, float volumeScale = 1.0f, bool oneShot = true, bool isLoop = false);
  /// Plays one of `names`, picked at random; nothing for an empty list.
  void PlaySfx(const std::vector<std::string>& names, float volumeScale = 1.0f);
  /// Plays one of `clips`, picked at random; nothing for an empty list.
  void PlaySfx(const std::vector<Clip>& clips, float volumeScale = 1.0f);
  /// Plays `audioClip` once without touching the effects source's own volume.
  void PlaySfx(const Clip& audioClip, float volumeScale = 1.0f);
  void StopSfx();
  void PlayButtonTapSfx();
  void ClickButton();

  /// Plays `audioClip` once on the voice source; returns its length in seconds.
  float PlayVoice(const Clip& audioClip, float volumeScale = 1.0f);
  /// Plays voice line `audioName` from the voice folder.
  void PlayVoice(const std::string& audioName, float volumeScale = 1.0f, bool playOneShot = true);
  void SetVoicePitch(float pitch);

  /// Loads `path`/`audioName` into the cache once; a missing clip is reported once and cached empty.
  void CacheClip(const std::string& path, const std::string& audioName);
  /// Caches `clip` under `audioName` unless the name is taken.
  void CacheClip(const Clip& clip, const std::string& audioName);
  void CacheSfx(const std::vector<std::string>& names);
  void CacheSfx(const std::string& audioName);
  /// Removes `audioName` from the cache, unloading its clip when `unloadClip`.
  void ClearCacheClip(const std::string& audioName, bool unloadClip);
  /// Unloads every cached clip and empties the cache.
  void ClearCacheClip();
  /// The cached clip's length in seconds; 0 when not cached (or cached without a clip).
  float GetLength(const std::string& audioName) const;
  /// The cached clip of `audioName`, or null.
  Clip GetCached(const std::string& audioName) const;
  size_t CacheSize() const { return m_AudioDict.size(); }

  void Awake() override;
  void OnEnable() override;
  static void Reflect(platform::TypeBuilder<AudioManager>& t);

 private:
  static float ReadVolume(platform::Static<float>& volume, const char* key, float fallback);

  std::map<std::string, Clip> m_AudioDict;
  bool m_PauseBgm = false;
  bool enabledOnce_ = false;
};

/// Gives the button on its object the standard tap sound through the AudioManager.
class ButtonAudio : public platform::Component {
 public:
  /// Plays the tap sound when a manager is registered; silent otherwise.
  void Play();
  void Awake() override;
};

}  // namespace game
