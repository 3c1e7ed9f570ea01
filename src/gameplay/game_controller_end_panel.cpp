#include "gameplay/game_controller.h"

// The end of a level as the screen sees it: settling the outcome once, the header, line and
// event, then two seconds later the panel with its sound, the rating offer and the items.

#include "analytics/my_firebase.h"
#include "audio/music_controller.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "gameplay/char_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "menus/text_need_translate.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/tween/tweens.h"
#include "platform/ui/tween_animation.h"

namespace game {

using namespace platform;

void GameController::SettleOutcome() {
  if (Input::GetKeyDown(KeyCode::Space)) SceneManager::LoadScene(SceneManager::GetActiveScene().GetName());
  if (donePanel) return;
  CharController* character = _levelmanager ? _levelmanager->charController.Get() : nullptr;
  HandControl* hand = HandControl::Get();
  if (!character || !character->donePlayAnim || !hand) return;
  if (IsWon(hand->isWin, hand->count)) {
    ShowOutcome(true);
  } else if (IsLost(hand->isWin, hand->isLose, hand->count)) {
    ShowOutcome(false);
  } else {
    return;
  }
  donePanel = true;
}

void GameController::ShowOutcome(bool won) {
  ReBtn();
  StartCoroutine(SetPanel(2, won ? itemsWin : itemsLose));
  // The panel's child 2 is the win header and child 3 the lose header.
  const int header = won ? 2 : 3;
  if (panelEnd && panelEnd->GetTransform()->GetChildCount() > header) {
    panelEnd->GetTransform()->GetChild(header)->GetGameObject()->SetActive(true);
  }
  if (textPanel) {
    textPanel->SetTerm(PanelTerm(won));
  }
  if (won) {
    MyFirebase::WIN_LEVEL_EVENT(lv);
  } else {
    MyFirebase::LOSE_LEVEL_EVENT(lv);
  }
  Log::Debug("======level {} {}", lv, won ? "won" : "lost");
}

std::string GameController::PanelTerm(bool won) {
  return won ? "win" + std::to_string(Random::Range(1, 15)) : "lose" + std::to_string(Random::Range(1, 11));
}

Routine GameController::SetPanel(float seconds, Objects items) {
  co_await WaitForSeconds{seconds};
  if (panelEnd) panelEnd->SetActive(true);
  CheckActiveDisplayNativeAds();
  HandControl* hand = HandControl::Get();
  const bool won = hand && IsWon(hand->isWin, hand->count);
  const bool lost = hand && IsLost(hand->isWin, hand->isLose, hand->count);
  if (won) {
    if (_musicControl) _musicControl->PlaySoundPanelWin();
    if (_datacontrol && !_datacontrol->saveData.isRate && !DataParam::isShowRating &&
        _datacontrol->saveData.currentLevel > 3) {
      ShowRating();
    }
  } else if (lost) {
    if (_musicControl) _musicControl->PlaySoundPanelLose();
  }
  StartCoroutine(ItemAnimation(std::move(items)));
}

Routine GameController::ItemAnimation(Objects items) {
  for (const Ref<GameObject>& item : items) {
    if (item) item->GetTransform()->SetLocalScale({0, 0, 0});
  }
  for (const Ref<GameObject>& item : items) {
    if (!item) continue;
    Tween pop = Tweens::Scale(item->GetTransform(), 0.5f, 0.5f).SetEase(Ease::OutBounce);
    if (item->GetName() == "next") {
      itemNext = item;
      itemNextPop = pop;
    }
    co_await WaitForSeconds{0.25f};
  }
  AnimBtnNext(itemNext.Get());
}

void GameController::AnimBtnNext(GameObject* item) {
  // The item's own pop-in may still be running, or end later in this very frame, and would write
  // z 0.5 over the flat scale, and a prepared punch would then swing about that: stop it first.
  if (item && item == itemNext.Get()) itemNextPop.Kill();
  // A panel without a "next" item just plays its two prepared tweens.
  if (item) item->GetTransform()->SetLocalScale({0.5f, 0.5f, 0});
  if (dtAnimWin) dtAnimWin->Play();
  if (dtAnimLose) dtAnimLose->Play();
}

}  // namespace game
