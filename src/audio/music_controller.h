#pragma once
// The game's own sound player: the background music, one source for every effect and one for
// the hand's collision sound, with a dedicated operation per effect. It applies the player's
// music and sound switches from the save record. It owns every sound of the game's own
// scenes; the AudioManager starts no music while this controller is registered.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace game {

class MusicController : public platform::Component {
 public:
  /// The one live controller; a later one destroys itself at creation.
  static inline platform::Instance<MusicController> instance{};
  static MusicController* Get() { return instance.get().Get(); }

  /// Background music; this controller only mutes and unmutes it.
  platform::Ref<platform::AudioSource> music;
  /// Every one-shot effect plays through this source.
  platform::Ref<platform::AudioSource> sound;
  /// Holds the hand's collision sound as its own clip.
  platform::Ref<platform::AudioSource> hand;
  std::shared_ptr<platform::AudioClip> soundDrag;
  std::shared_ptr<platform::AudioClip> soundBtn;
  std::shared_ptr<platform::AudioClip> soundLose;
  std::shared_ptr<platform::AudioClip> soundWin;
  std::shared_ptr<platform::AudioClip> soundPanelLose;
  std::shared_ptr<platform::AudioClip> soundPanelWin;
  /// Carried for completeness; the collision sound is `hand`'s own clip.
  std::shared_ptr<platform::AudioClip> soundCollide;

  void PlaySoundWin();
  void PlaySoundLose();
  void PlaySoundPanelWin();
  void PlaySoundPanelLose();
  void PlaySoundDrag();
  void PlaySoundBtn();
  /// Starts the `hand` source's own clip from the beginning.
  void PlaySoundCollide();
  /// Mutes the music exactly when the record says music is off.
  void ChangeSettingMusic();
  /// Mutes the effect sources exactly when the record says sound is off.
  void ChangeSettingSound();

  void Awake() override;
  void OnEnable() override;
  static void Reflect(platform::TypeBuilder<MusicController>& t);

 private:
  void PlayOnce(const std::shared_ptr<platform::AudioClip>& clip);
  bool enabledOnce_ = false;
};

}  // namespace game
