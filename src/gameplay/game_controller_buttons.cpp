/*
 * Turns taps into changes of the save record, scene loads, ads and tweens. Restart, Back,
 * NextCurrentLevel and BtnHint first stop at the warning panel when CheckInternet returns true.
 * Moving to another level goes through AdvanceLevel, which edits the save record, and the reloaded
 * screen then picks its level from that record. The edge buttons share the height y and need an
 * order of calls: SetButton parks them, SetOldTransButton records those heights, MoveBtn slides
 * them in, and ReBtn sends them back to the recorded heights.
 */
#include "gameplay/game_controller.h"

// The screen's buttons: restart, next, back, shop, hint and the level-test controls; where the
// three edge buttons sit and slide; where the native ad is placed.

#include <charconv>

#include "ads/app_open_ad_manager.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "gameplay/level_manager.h"
#include "menus/loading_panel.h"
#include "menus/menu_controller.h"
#include "menus/rating_pop_up.h"
#include "menus/select_hand.h"
#include "menus/warning_internet_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

namespace {
constexpr const char* kGamePlay = "GamePlay";
}  // namespace

// A null `typed` means one level on; otherwise the position is replaced outright. The highest
// level follows only upward and only while the new position is below maxLevel. With maxLevel 10
// and a highest level of 8, going from 8 to 9 raises it to 9, but going from 9 to 10 moves
// currentLevel alone.
void GameController::AdvanceLevel(const int* typed) {
  if (!_datacontrol) return;
  SaveData& save = _datacontrol->saveData;
  save.currentLevel = typed ? *typed : save.currentLevel + 1;
  if (save.hightestLevel < save.currentLevel && save.currentLevel < _datacontrol->maxLevel) {
    save.hightestLevel = save.currentLevel;
  }
}

void GameController::HideNativeAd() {
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ActiveNativeAds(false, 0, nullptr);
}

void GameController::Restart() {
  if (CheckInternet()) {
    ShowWarningInternetPanel();
    return;
  }
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ShowInter("Restart");
  SceneManager::LoadSceneAsync(kGamePlay, LoadSceneMode::Single);
  HideNativeAd();
}

void GameController::Back(int id) {
  if (CheckInternet()) {
    ShowWarningInternetPanel();
    return;
  }
  // Id 2 also moves the record on, so the next visit to the gameplay scene opens the following
  // level; other ids leave the position as it is.
  if (id == 2) AdvanceLevel();
  if (!_levelmanager) {
    Log::Debug("======Back: no level is loaded");
    return;
  }
  MenuController::stateUI = 1;
  if (loadPanel) loadPanel->GetGameObject()->SetActive(true);
  HideNativeAd();
  StartCoroutine(DataParam::WaitForLoading(1));
}

void GameController::NextCurrentLevel(bool isNeedADSToNext) {
  if (CheckInternet()) {
    ShowWarningInternetPanel();
    return;
  }
  AppOpenAdManager* ads = AppOpenAdManager::Get();
  if (isNeedADSToNext) {
    Ref<GameController> self(this);
    if (ads) {
      // The level advances from the reward callback, not from the tap. The callback tests its Ref
      // because the ad may end after this screen has been destroyed.
      ads->ShowReward(
          [self] {
            if (self) self->Next();
          },
          "NextLose");
    }
    return;
  }
  if (ads) ads->ShowInter("Next");
  Next();
}

void GameController::Next() {
  // The record must change before the load, since the new screen reads its level from it.
  AdvanceLevel();
  SceneManager::LoadSceneAsync(kGamePlay, LoadSceneMode::Single);
  HideNativeAd();
}

void GameController::BtnShop() {
  ERR_FAIL_IF(!Shop, "the hand shop is not in this build");
  Shop->OpenMe();
  if (Shop->rect) Tweens::AnchorPosX(Shop->rect.Get(), 0, 0.5f).SetEase(Ease::OutBack);
  if (Ref<SelectHand> shop = Shop.As<SelectHand>(); shop && shop->canvas) Tweens::Fade(shop->canvas.Get(), 1, 0.5f);
  HideNativeAd();
}

void GameController::BtnHint() {
  if (CheckInternet()) {
    ShowWarningInternetPanel();
    return;
  }
  Ref<GameController> self(this);
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) {
    ads->ShowReward(
        [self] {
          if (self) self->ShowHint();
        },
        "Hint");
  }
}

void GameController::ShowHint() {
  if (hint) hint->SetActive(true);
}

void GameController::BtnOK() {
  if (!IF || !_datacontrol) return;
  const std::string text = IF->GetText();
  int typed = 0;
  // The whole text has to be one decimal number that fits an int: "12" passes, "12a" stops before
  // the end, and an empty or overflowing text returns an error. Spaces and a leading plus are
  // refused as well, because from_chars skips neither.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
  if (error != std::errc() || end != text.data() + text.size() || typed < 0) {
    // Not a level position: ignore it rather than play something unexpected.
    Log::Warning("GameController: '{}' is not a level position", text);
    return;
  }
  AdvanceLevel(&typed);
  Log::Debug("======hightestLevel {}", _datacontrol->saveData.hightestLevel);
  SceneManager::LoadScene(kGamePlay);
  HideNativeAd();
}

void GameController::BtnBatHack() {
  if (TestLv) TestLv->SetActive(!TestLv->IsActiveSelf());
}

// Sets world heights from y and keeps each button's x. With y = 5 the top pair waits at 6 and the
// hint button at -6; MoveBtn later brings them to 3 and -4.25.
void GameController::SetButton() {
  auto place = [](const Ref<Button>& button, float worldY) {
    if (!button) return;
    Transform* t = button->GetTransform();
    t->SetPosition({t->GetPosition().x, worldY, 0});
  };
  place(btnBack, y * 1.2f);
  place(btnShop, y * 1.2f);
  place(btnHint, y * -1.2f);
}

// Must run while the buttons are still parked: ReBtn slides to these values, so recording them
// after MoveBtn would leave the buttons on the screen at the end of a level.
void GameController::SetOldTransButton() {
  if (btnBack) oldtransBack = btnBack->GetTransform()->GetPosition().y;
  if (btnShop) oldtransShop = btnShop->GetTransform()->GetPosition().y;
  if (btnHint) oldtransHint = btnHint->GetTransform()->GetPosition().y;
  Log::Debug("======buttons hidden at {} {} {}", oldtransBack, oldtransShop, oldtransHint);
}

void GameController::MoveBtn() {
  if (btnBack) Tweens::MoveY(btnBack->GetTransform(), y * 0.6f, 0.5f);
  if (btnShop) Tweens::MoveY(btnShop->GetTransform(), y * 0.6f, 0.5f);
  if (btnHint) Tweens::MoveY(btnHint->GetTransform(), y * -0.85f, 0.5f);
}

void GameController::ReBtn() {
  if (btnBack) Tweens::MoveY(btnBack->GetTransform(), oldtransBack, 0.5f);
  if (btnShop) Tweens::MoveY(btnShop->GetTransform(), oldtransShop, 0.5f);
  if (btnHint) Tweens::MoveY(btnHint->GetTransform(), oldtransHint, 0.5f);
}

void GameController::CheckActiveDisplayNativeAds() {
  Transform* anchor = nullptr;
  // Index 1 serves the open end panel and index 0 normal play. With fewer than two points the
  // anchor stays null.
  if (pointNative.size() >= 2) anchor = (panelEnd && panelEnd->IsActiveSelf() ? pointNative[1] : pointNative[0]).Get();
  const bool show = (Shop && !Shop->GetGameObject()->IsActiveSelf()) ||
                    (loadPanel && loadPanel->GetGameObject()->IsActiveSelf()) ||
                    (warningInternetPanel && !warningInternetPanel->GetGameObject()->IsActiveSelf()) ||
                    (ratePanel && !ratePanel->GetGameObject()->IsActiveSelf());
  if (!show) return;
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ActiveNativeAds(true, 0, anchor);
}

}  // namespace game
