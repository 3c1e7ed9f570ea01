/*
 * Watches the hand each frame and does nothing until it reports the level done. Update then takes
 * one branch, win or lose: it plays the sound, sets the character's animation and switches the
 * object lists, and finally sets donePlayAnim so that later frames return at once. If neither
 * branch applies, the flag stays down and the next frame decides again.
 */
#include "gameplay/char_controller.h"

#include "audio/music_controller.h"
#include "gameplay/hand_control.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/skeleton/skeleton_animation.h"

namespace game {

using namespace platform;

namespace {
// Empty slots in a list are skipped, so a list may hold references that are unset.
void SetAll(const CharController::Objects& objects, bool active) {
  for (const Ref<GameObject>& go : objects) {
    if (go) go->SetActive(active);
  }
}

GameObject* LevelObjectOf(const HandControl& hand) {
  // The level is the hand's outermost ancestor: the instance of the level template.
  return hand.GetTransform()->GetRoot()->GetGameObject();
}
}  // namespace

// A controller already assigned wins; the global one only fills an empty reference. It may still
// be null, hence the checks before each sound.
void CharController::Awake() {
  if (!_musicControl) _musicControl = Ref<MusicController>(MusicController::Get());
}

void CharController::Start() {
  PlayAnim("Normal_Loop", true);
  Log::Debug("======character idle");
}

void CharController::PlayAnim(const std::string& name, bool loop) {
  if (sa) sa->GetAnimationState().SetAnimation(0, name, loop);
}

void CharController::PlayAnim1(const std::string& name, bool loop) {
  if (sa1) sa1->GetAnimationState().SetAnimation(0, name, loop);
  if (sa2) sa2->GetAnimationState().SetAnimation(0, name, loop);
}

void CharController::Update() {
  if (donePlayAnim || !hand || !hand->isDone) return;
  // A count of 1 overrides a win: with isWin true and count 1 this test fails and the next branch
  // plays the lose reaction.
  if (hand->isWin && hand->count != 1) {
    if (_musicControl) _musicControl->PlaySoundWin();
    PlayAnim("Win", true);
    SetAll(objectDisable, false);
    SetAll(objectDisableWin, false);
    // Switched on last, so an object listed both here and in a disable list ends up active.
    SetAll(objectOnableWin, true);
    donePlayAnim = true;
  } else if (hand->isLose || hand->count == 1) {
    if (_musicControl) _musicControl->PlaySoundLose();
    const std::string level = LevelObjectOf(*hand)->GetName();
    // The whole name is compared, "(Clone)" included, so renaming a level's root object drops its
    // secondary animation without any message.
    if ((level == "Level14(Clone)" || level == "Level68(Clone)") && hand->animLose == 1) {
      PlayAnim1("animation", false);
    } else if (level == "Level15(Clone)") {
      PlayAnim1("action2", true);
    }
    // Values 3 and 2 have their own animation and lists. Everything else plays "Lose", but only
    // the value 1 also switches the Lose1 lists.
    switch (hand->animLose) {
      case 3:
        PlayAnim("Lose3", true);
        SetAll(objectDisableLose3, false);
        SetAll(objectOnableLose3, true);
        break;
      case 2:
        PlayAnim("Lose2", true);
        SetAll(objectDisableLose2, false);
        SetAll(objectOnableLose2, true);
        break;
      default:
        PlayAnim("Lose", true);
        if (hand->animLose == 1) {
          SetAll(objectDisableLose1, false);
          SetAll(objectOnableLose1, true);
        }
        break;
    }
    // The shared lists follow the variant's own, so they have the last word: an object in both
    // objectOnableLose1 and objectDisable ends up inactive unless objectOnableLose names it too.
    SetAll(objectDisable, false);
    SetAll(objectDisableLose, false);
    SetAll(objectOnableLose, true);
    donePlayAnim = true;
  }
  Log::Debug("======character reaction {}", hand->isWin && hand->count != 1 ? "win" : "lose");
}

void CharController::Reflect(TypeBuilder<CharController>& t) {
  t.Field("hand", &CharController::hand)
      .Field("sa", &CharController::sa)
      .Field("sa1", &CharController::sa1)
      .Field("sa2", &CharController::sa2)
      .Field("objectDisableLose", &CharController::objectDisableLose)
      .Field("objectDisableWin", &CharController::objectDisableWin)
      .Field("objectOnableLose", &CharController::objectOnableLose)
      .Field("objectOnableWin", &CharController::objectOnableWin)
      .Field("objectDisableLose1", &CharController::objectDisableLose1)
      .Field("objectDisableLose2", &CharController::objectDisableLose2)
      .Field("objectDisableLose3", &CharController::objectDisableLose3)
      .Field("objectOnableLose1", &CharController::objectOnableLose1)
      .Field("objectOnableLose2", &CharController::objectOnableLose2)
      .Field("objectOnableLose3", &CharController::objectOnableLose3)
      .Field("objectDisable", &CharController::objectDisable)
      .Field("_musicControl", &CharController::_musicControl);
}

}  // namespace game
