#pragma once
// Plays audio clips from an object: its own clip (Play, Stop, Pause, UnPause, looped or once)
// and any number of overlapping one-shots. Volume and mute apply at once to everything the
// source is playing, one-shots included; pitch and loop apply from the next play.

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

#include <memory>
#include <vector>

namespace platform {

class AudioClip;

class AudioSource : public Component {
 public:
  /// Plays the clip each time the source becomes live.
  bool playOnAwake = true;

  /// The source's own clip (shared with the resource cache), or null.
  const std::shared_ptr<AudioClip>& GetClip() const { return clip_; }
  /// Sets the source's own clip; a clip already playing keeps playing until Play or Stop.
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  /// 0..1.
  float GetVolume() const { return volume_; }
  /// 0..1 (clamped); applies at once to the clip and the one-shots playing.
  void SetVolume(float volume);
  /// Playback speed (1 normal).
  float GetPitch() const { return pitch_; }
  /// Playback speed, 0.01..3 (clamped).
  void SetPitch(float pitch);
  /// Whether the clip starts again at its end; applies from the next Play.
  bool GetLoop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  /// True while everything the source plays is silent.
  bool GetMute() const { return mute_; }
  /// Silences (or un-silences) at once the clip and the one-shots playing; they keep running.
  void SetMute(bool mute);

  /// Plays the clip from the beginning, replacing its earlier play; one-shots go on. Logged
  /// and ignored on a source that is not live.
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  /// Holds the clip and the one-shots where they are.
  void Pause();
  /// Lets the clip and the one-shots held by Pause go on.
  void UnPause();
  /// True while the source's own clip plays (not while paused, not for one-shots).
  bool IsPlaying() const;
  /// Plays `clip` once over everything else at `volumeScale` times the source's volume,
  /// without touching the source's own clip; several may overlap. A null clip is logged.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  /// One-shots still playing.
  int GetOneShotCount() const;

  /// Plays the clip when `playOnAwake` is set.
  void OnEnable() override;
  /// Stops everything the source plays.
  void OnDisable() override;
  /// Registers the fields prefab data may set (the clip by resource path) and Play, Stop,
  /// Pause and UnPause for interface events.
  static void Reflect(TypeBuilder<AudioSource>& t);

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  VoiceSettings SettingsFor(float volumeScale, bool loop) const;
  void ApplyToVoices();
  void PruneOneShots() const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  VoiceId voice_ = 0;
  bool paused_ = false;
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace platform
