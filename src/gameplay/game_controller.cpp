/*
 * Awake builds the screen in a strict order: camera size and layout, then the level, the hand's
 * skin, the hint and the buttons. LoadLevel picks a template through the catalogue and also sets
 * the level number and label that ChangeTxtCrrLevel completes later. Each frame Update finishes
 * the label and then lets SettleOutcome run.
 */
#include "gameplay/game_controller.h"

// Creation of the screen: the level the record points to, the hand skin, the level label and the
// no-interface mode; the per-frame step and the field list. Buttons, the end panel and the
// result camera live in the other game_controller_*.cpp files.

#include "analytics/my_firebase.h"
#include "audio/music_controller.h"
#include "data/check_resolution.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "menus/loading_panel.h"
#include "menus/text_need_translate.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_animation.h"

namespace game {

using namespace platform;

namespace {
// May be null; LoadLevel and LoadHand each check the stored reference before using it.
DataController* Data() { return DataController::instance.get().Get(); }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again. The pattern must not be empty, or the loop would never end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}
}  // namespace

void GameController::Awake() {
  if (!instance.get()) instance = Ref<GameController>(this);
  if (!_datacontrol) _datacontrol = Ref<DataController>(Data());
  if (!_musicControl) _musicControl = Ref<MusicController>(MusicController::Get());

  if (CheckResolution* resolution = CheckResolution::instance.get().Get()) resolution->SetOrthoSizeForMultiDevice();
  // The interface follows the camera's new size before buttons are placed in world units.
  Canvas::UpdateAllLayouts();

  MyFirebase* analytics = MyFirebase::Get();
  // Without analytics the flag is false and the interface stays visible.
  const bool anUI = analytics && analytics->anUI;
  if (btnBatHack) btnBatHack->SetActive(anUI);
  if (anUI) {
    AnUIFunc();
    if (TestLv) TestLv->SetActive(false);
  } else if (TestLv) {
    TestLv->SetActive(analytics && analytics->testLv);
  }

  // The level comes before the hand: the hand is part of the level template, so LoadHand can find
  // it only once the template has been instantiated.
  LoadLevel();
  LoadHand();
  AutoHint();
  if (Camera* camera = Camera::GetMain()) y = camera->orthographicSize;
  SetButton();
  SetOldTransButton();
}

void GameController::Start() {
  MoveBtn();
  DataParam::loadDoneLevel = false;
  ShowShop();
  CheckActiveDisplayNativeAds();
}

void GameController::LoadLevel() {
  ERR_FAIL_IF(!_datacontrol, "no DataController; the level cannot be chosen");
  SaveData& save = _datacontrol->saveData;
  Log::Debug("======currentLevel {}", save.currentLevel);
  // Positions count from 0. With maxLevel 100, position 99 is the last, and 100 starts over at 0.
  // The save is held by reference, so the reset is written into the record.
  if (save.currentLevel > _datacontrol->maxLevel - 1) save.currentLevel = 0;

  const auto& rows = DataParam::createLevel.get().info;
  // Used as it stands only when the catalogue is empty: position 4 then plays template 5.
  int prefab = save.currentLevel + 1;
  if (save.currentLevel >= 0 && save.currentLevel < static_cast<int>(rows.size())) {
    // The row decides which template is played, so its number can differ from the position: if row
    // 4 holds 12, "Levels/Level12" is loaded while the level number is still 5.
    prefab = rows[static_cast<size_t>(save.currentLevel)].prefab;
  } else if (!rows.empty()) {
    // A catalogue shorter than the level count cannot serve this position: play the first row.
    Log::Error("GameController: the catalogue has no row {}; playing row 0", save.currentLevel);
    prefab = rows.front().prefab;
  } else {
    Log::Error("GameController: the catalogue is empty; playing template {}", prefab);
  }
  pathTemp = "Levels/Level" + std::to_string(prefab);
  Log::Debug("======level template {}", pathTemp);
  level = Resources::Load<Prefab>(pathTemp);
  if (level) {
    GameObject* instanceRoot = level->Instantiate();
    // Looked up on the template's root object only; stays null when the component is not there.
    _levelmanager = Ref<LevelManager>(instanceRoot ? instanceRoot->GetComponent<LevelManager>() : nullptr);
  } else {
    Log::Error("GameController: the level template '{}' is missing", pathTemp);
  }
  // The number shown to the player follows the position, not the template.
  lv = save.currentLevel + 1;
  if (txtCrrLevel) {
    txtCrrLevel->SetTerm("Level");
    // Keeps the label as the term delivered it, with its "xx" still in place, for
    // ChangeTxtCrrLevel to recognise.
    txtLevelOld = txtCrrLevel->GetText();
    Log::Debug("======level label '{}'", txtLevelOld);
  }
  MyFirebase::PLAY_LEVEL_EVENT(lv);
}

void GameController::LoadHand() {
  if (!_datacontrol) return;
  path = "SpriteHand/hand" + std::to_string(_datacontrol->saveData.currentHand);
  HandControl* hand = HandControl::Get();
  // A level without a hand, or a hand without a sprite renderer, is left as it is without a
  // message.
  if (!hand || !hand->handsprite) return;
  if (auto sprite = Resources::Load<Sprite>(path)) {
    hand->handsprite->sprite = sprite;
  } else {
    Log::Error("GameController: no hand sprite '{}'; the hand keeps its skin", path);
  }
}

void GameController::AutoHint() {
  // Covers the first four levels, positions 0 to 3. LoadLevel has run by now, so a position that
  // was reset to 0 gets the hint as well.
  if (_datacontrol && _datacontrol->saveData.currentLevel <= 3 && hint) hint->SetActive(true);
}

void GameController::ChangeTxtCrrLevel() {
  if (!txtCrrLevel) return;
  std::string text = txtCrrLevel->GetText();
  // Only the untouched label is filled in. With lv 7, "Level xx" becomes "Level 7", which no
  // longer matches, so later frames stop here. Should the original text be set again, the number
  // is put back on the next frame.
  if (text != txtLevelOld) return;
  ReplaceAll(text, "xx", std::to_string(lv));
  txtCrrLevel->SetText(text);
}

void GameController::Update() {
  ChangeTxtCrrLevel();
  SettleOutcome();
}

void GameController::AnUIFunc() {
  // White with zero alpha: the images and texts turn invisible, but their objects stay active.
  colorAn = {1, 1, 1, 0};
  for (const Ref<Image>& image : imageAn) {
    if (image) image->color = colorAn;
  }
  for (const Ref<Text>& text : textAn) {
    if (text) text->color = colorAn;
  }
}

// The strings are the names that members are registered under, separate from the C++ identifiers;
// a renamed member needs its string kept for existing data to find it.
void GameController::Reflect(TypeBuilder<GameController>& t) {
  t.Base<UIProperties>()
      .Field("_datacontrol", &GameController::_datacontrol)
      .Field("_levelmanager", &GameController::_levelmanager)
      .Field("txtCrrLevel", &GameController::txtCrrLevel)
      .Field("panelEnd", &GameController::panelEnd)
      .Field("textPanel", &GameController::textPanel)
      .Field("IF", &GameController::IF)
      .Field("TestLv", &GameController::TestLv)
      .Field("loadPanel", &GameController::loadPanel)
      .Field("_musicControl", &GameController::_musicControl)
      .Field("hint", &GameController::hint)
      .Field("btnHint", &GameController::btnHint)
      .Field("btnBack", &GameController::btnBack)
      .Field("btnShop", &GameController::btnShop)
      .Field("dtAnimWin", &GameController::dtAnimWin)
      .Field("dtAnimLose", &GameController::dtAnimLose)
      .Field("itemsWin", &GameController::itemsWin)
      .Field("itemsLose", &GameController::itemsLose)
      .Field("pointNative", &GameController::pointNative)
      .Field("btnBatHack", &GameController::btnBatHack)
      .Field("imageAn", &GameController::imageAn)
      .Field("textAn", &GameController::textAn)
      .Method("Restart", &GameController::Restart)
      .Method("Back", &GameController::Back)
      .Method("NextCurrentLevel", &GameController::NextCurrentLevel)
      .Method("BtnShop", &GameController::BtnShop)
      .Method("BtnHint", &GameController::BtnHint)
      .Method("BtnOK", &GameController::BtnOK)
      .Method("BtnBatHack", &GameController::BtnBatHack);
}

}  // namespace game
