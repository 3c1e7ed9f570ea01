#pragma once
// The audio device as sources see it: voices that play a clip at a volume and pitch, looped or
// once, muted or not, paused or not. The SDL_mixer device lives in the backend; the null
// device here plays nothing and records what would be heard, for tests and headless runs.

#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

/// One playing sound; 0 is no voice. Unique across every device of the process.
using VoiceId = std::uint64_t;

/// How a voice sounds.
struct VoiceSettings {
  /// 0..1.
  float volume = 1;
  /// Playback speed (1 normal).
  float pitch = 1;
  /// Starts again at the end.
  bool loop = false;
  /// Runs silently.
  bool muted = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Starts `clip` with `settings` on behalf of `source` (borrowed, only remembered to tell
  /// who played what); 0 when it cannot play.
  virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
                       const void* source) = 0;
  /// Ends a voice; unknown or ended voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  /// Holds a voice where it is, or lets it go on.
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  /// Applies new volume and mute to a sounding voice (pitch and loop apply from its next play).
  virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
  /// True from Play until the voice ends or is stopped; a paused voice is still alive.
  virtual bool IsAlive(VoiceId voice) const = 0;
  /// Called once a frame with the real time that passed.
  virtual void Tick(float /*realSeconds*/) {}

 protected:
  /// A voice id no device of this process has handed out before.
  static VoiceId NewVoiceId();
};

/// A device that plays nothing: voices run for their clip's length in real time (as the frame
/// loop reports it) and every voice is kept on record.
class NullAudioBackend : public AudioBackend {
 public:
  /// One voice as it would be heard.
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    const void* source = nullptr;
    VoiceSettings settings;
    /// Seconds into the clip.
    float position = 0;
    bool paused = false;
    /// Stopped, or ran to its end.
    bool ended = false;
  };

  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
               const void* source) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  bool IsAlive(VoiceId voice) const override;
  void Tick(float realSeconds) override;

  /// Every voice ever started, in order.
  const std::vector<Voice>& GetVoices() const { return voices_; }
  /// The voice `id`, or null.
  const Voice* Find(VoiceId id) const;
  /// Voices that would be heard now: alive, not paused, not muted, volume above 0.
  std::vector<const Voice*> GetAudible() const;
  /// Forgets ended voices.
  void ForgetEnded();

 private:
  Voice* FindMutable(VoiceId id);
  std::vector<Voice> voices_;
};

}  // namespace platform
