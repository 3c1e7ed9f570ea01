/*
 * Keeps one sound controller for the run and routes effect requests to its audio sources. The
 * first Awake claims the shared instance; later copies remove themselves. One-shot effects share
 * one source through PlayOnce, while the collision sound has its own. Mute states are read from
 * the save record at the first enabling and whenever a ChangeSetting method is called.
 */
#include "audio/music_controller.h"

#include "data/data_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

using namespace platform;

void MusicController::Awake() {
  if (instance.get()) {
    // The first controller serves the whole run; a scene's own copy goes at once.
    DestroyImmediate(GetGameObject());
    // Going on would replace the live instance with this copy, whose object has just been
    // destroyed.
    return;
  }
  instance = Ref<MusicController>(this);
  DontDestroyOnLoad(GetGameObject());
}

void MusicController::OnEnable() {
  // Enabling can happen repeatedly; only the first applies the switches, so a later change to the
  // record needs its ChangeSetting call.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  ChangeSettingMusic();
  ChangeSettingSound();
}

void MusicController::PlayOnce(const std::shared_ptr<AudioClip>& clip) {
  // A missing source or clip leaves the effect silent, so the Play methods need no checks of their
  // own.
  if (sound && clip) sound->PlayOneShot(clip);
}

void MusicController::PlaySoundWin() { PlayOnce(soundWin); }
void MusicController::PlaySoundLose() { PlayOnce(soundLose); }
void MusicController::PlaySoundPanelWin() { PlayOnce(soundPanelWin); }
void MusicController::PlaySoundPanelLose() { PlayOnce(soundPanelLose); }
void MusicController::PlaySoundDrag() { PlayOnce(soundDrag); }
void MusicController::PlaySoundBtn() { PlayOnce(soundBtn); }

void MusicController::PlaySoundCollide() {
  if (hand) hand->Play();
}

void MusicController::ChangeSettingMusic() {
  DataController* data = DataController::Get();
  // The record stores "off" flags, so the value goes to SetMute without being inverted.
  if (music && data) music->SetMute(data->saveData.offmusic);
}

void MusicController::ChangeSettingSound() {
  DataController* data = DataController::Get();
  if (!data) return;
  if (sound) sound->SetMute(data->saveData.offsound);
  if (hand) hand->SetMute(data->saveData.offsound);
}

void MusicController::Reflect(TypeBuilder<MusicController>& t) {
  t.Field("music", &MusicController::music)
      .Field("sound", &MusicController::sound)
      .Field("hand", &MusicController::hand)
      .Field("soundDrag", &MusicController::soundDrag)
      .Field("soundBtn", &MusicController::soundBtn)
      .Field("soundLose", &MusicController::soundLose)
      .Field("soundWin", &MusicController::soundWin)
      .Field("soundPanelLose", &MusicController::soundPanelLose)
      .Field("soundPanelWin", &MusicController::soundPanelWin)
      .Field("soundCollide", &MusicController::soundCollide)
      .Method("PlaySoundBtn", &MusicController::PlaySoundBtn);
}

}  // namespace game
