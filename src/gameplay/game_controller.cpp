#include "gameplay/game_controller.h"

#include <algorithm>
#include <charconv>

#include "ads/app_open_ad_manager.h"
#include "analytics/my_firebase.h"
#include "audio/music_controller.h"
#include "data/check_resolution.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "gameplay/char_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "menus/loading_panel.h"
#include "menus/menu_controller.h"
#include "menus/rating_pop_up.h"
#include "menus/select_hand.h"
#include "menus/text_need_translate.h"
#include "menus/warning_internet_panel.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

using namespace platform;

namespace {
constexpr const char* kGamePlay = "GamePlay";

DataController* Data() { return DataController::instance.get().Get(); }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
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
  const bool anUI = analytics && analytics->anUI;
  if (btnBatHack) btnBatHack->SetActive(anUI);
  if (anUI) {
    AnUIFunc();
    if (TestLv) TestLv->SetActive(false);
  } else if (TestLv) {
    TestLv->SetActive(analytics && analytics->testLv);
  }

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
  if (save.currentLevel > _datacontrol->maxLevel - 1) save.currentLevel = 0;

  const auto& rows = DataParam::createLevel.get().info;
  int prefab = save.currentLevel + 1;
  if (save.currentLevel >= 0 && save.currentLevel < static_cast<int>(rows.size())) {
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
    _levelmanager = Ref<LevelManager>(instanceRoot ? instanceRoot->GetComponent<LevelManager>() : nullptr);
  } else {
    Log::Error("GameController: the level template '{}' is missing", pathTemp);
  }
  lv = save.currentLevel + 1;
  if (txtCrrLevel) {
    txtCrrLevel->SetTerm("Level");
    txtLevelOld = txtCrrLevel->GetText();
    Log::Debug("======level label '{}'", txtLevelOld);
  }
  MyFirebase::PLAY_LEVEL_EVENT(lv);
}

void GameController::LoadHand() {
  if (!_datacontrol) return;
  path = "SpriteHand/hand" + std::to_string(_datacontrol->saveData.currentHand);
  HandControl* hand = HandControl::Get();
  if (!hand || !hand->handsprite) return;
  if (auto sprite = Resources::Load<Sprite>(path)) {
    hand->handsprite->sprite = sprite;
  } else {
    Log::Error("GameController: no hand sprite '{}'; the hand keeps its skin", path);
  }
}

void GameController::AutoHint() {
  if (_datacontrol && _datacontrol->saveData.currentLevel <= 3 && hint) hint->SetActive(true);
}

void GameController::ChangeTxtCrrLevel() {
  if (!txtCrrLevel) return;
  std::string text = txtCrrLevel->GetText();
  if (text != txtLevelOld) return;
  ReplaceAll(text, "xx", std::to_string(lv));
  txtCrrLevel->SetText(text);
}

void GameController::Update() {
  ChangeTxtCrrLevel();
  SettleOutcome();
}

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
    textPanel->SetTerm(won ? "win" + std::to_string(Random::Range(1, 15)) : "lose" + std::to_string(Random::Range(1, 11)));
  }
  if (won) {
    MyFirebase::WIN_LEVEL_EVENT(lv);
  } else {
    MyFirebase::LOSE_LEVEL_EVENT(lv);
  }
  Log::Debug("======level {} {}", lv, won ? "won" : "lost");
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
    Tweens::Scale(item->GetTransform(), 0.5f, 0.5f).SetEase(Ease::OutBounce);
    if (item->GetName() == "next") itemNext = item;
    co_await WaitForSeconds{0.25f};
  }
  AnimBtnNext(itemNext.Get());
}

void GameController::AnimBtnNext(GameObject* item) {
  // A panel without a "next" item just plays its two prepared tweens.
  if (item) item->GetTransform()->SetLocalScale({0.5f, 0.5f, 0});
  if (dtAnimWin) dtAnimWin->Play();
  if (dtAnimLose) dtAnimLose->Play();
}

void GameController::SetZoomInfo(Transform* _pointZoom, float _maxOrtho, float _speedZoom, float _speedMoveCam) {
  Camera* camera = Camera::GetMain();
  const Vector3 cam = camera ? camera->GetTransform()->GetPosition() : Vector3(0);
  const Vector3 target = _pointZoom ? _pointZoom->GetPosition() : cam;
  pointZoom = {target.x, target.y, cam.z};
  maxOrtho = _maxOrtho;
  speedZoom = _speedZoom;
  speedMoveCam = _speedMoveCam;
  maxOrthoTemp = _maxOrtho + 0.5f;
  donezoom = 0;
  Log::Debug("======maxOrtho {} maxOrthoTemp {}", maxOrtho, maxOrthoTemp);
}

void GameController::FixedUpdate() { OnUpdateResult(Time::GetDeltaTime()); }

void GameController::OnUpdateResult(float deltaTime) {
  if (!panelEnd || !panelEnd->IsActiveSelf() || donezoom == 2) return;
  Camera* camera = Camera::GetMain();
  if (!camera) return;
  if (donezoom == 0) {
    camera->orthographicSize += speedZoom * deltaTime * 1.5f;
  } else {
    camera->orthographicSize += speedZoom * deltaTime / -1.6f;
  }
  Transform* t = camera->GetTransform();
  const Vector3 p = t->GetPosition();
  const float f = Clamp01(speedMoveCam);
  t->SetPosition({p.x + f * (pointZoom.x - p.x), p.y + f * (pointZoom.y - p.y), p.z});
  const float size = camera->orthographicSize;
  if (donezoom == 0 && size >= maxOrthoTemp) {
    donezoom = 1;
    Log::Debug("======done zoom in");
  } else if (donezoom == 1 && size <= maxOrtho) {
    donezoom = 2;
    Log::Debug("======done zoom out");
  }
}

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
  AdvanceLevel();
  SceneManager::LoadSceneAsync(kGamePlay, LoadSceneMode::Single);
  HideNativeAd();
}

void GameController::BtnShop() {
  ERR_FAIL_IF(!Shop, "the hand shop is not in this build");
  Shop->OpenMe();
  if (Shop->rect) Tweens::AnchorPosX(Shop->rect.Get(), 0, 0.5f).SetEase(Ease::OutBack);
  if (Shop->canvas) Tweens::Fade(Shop->canvas.Get(), 1, 0.5f);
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

void GameController::AnUIFunc() {
  colorAn = {1, 1, 1, 0};
  for (const Ref<Image>& image : imageAn) {
    if (image) image->color = colorAn;
  }
  for (const Ref<Text>& text : textAn) {
    if (text) text->color = colorAn;
  }
}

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
  if (pointNative.size() >= 2) anchor = (panelEnd && panelEnd->IsActiveSelf() ? pointNative[1] : pointNative[0]).Get();
  const bool show = (Shop && !Shop->GetGameObject()->IsActiveSelf()) ||
                    (loadPanel && loadPanel->GetGameObject()->IsActiveSelf()) ||
                    (warningInternetPanel && !warningInternetPanel->GetGameObject()->IsActiveSelf()) ||
                    (ratePanel && !ratePanel->GetGameObject()->IsActiveSelf());
  if (!show) return;
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ActiveNativeAds(true, 0, anchor);
}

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
