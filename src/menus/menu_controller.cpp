/*
 * Brings up the main menu and leads from it into play. Awake corrects the saved progress and
 * writes the label, then Start checks the level catalogue, resets the hand-over flag and places
 * the ads. BtnStart activates the loading panel and starts the wait that ends in its hand-over.
 * The ad manager and the player record are looked up at each use, and their steps are skipped when
 * they are absent.
 */
#include "menus/menu_controller.h"

#include <string>

#include "ads/app_open_ad_manager.h"
#include "data/check_resolution.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "menus/loading_panel.h"
#include "menus/select_level.h"
#include "menus/text_need_translate.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

using namespace platform;

void MenuController::Awake() {
  if (!instance.get()) instance = Ref<MenuController>(this);
  if (CheckResolution* resolution = CheckResolution::instance.get().Get()) resolution->SetOrthoSizeForMultiDevice();
  if (DataController* data = DataController::instance.get().Get()) {
    // The saved level is zero-based, so with maxLevel 50 a stored 50 is cut to 49 and the label
    // shows 50.
    if (data->saveData.hightestLevel > data->maxLevel - 1) data->saveData.hightestLevel = data->maxLevel - 1;
    lv = data->saveData.hightestLevel + 1;
  }
  SetTextLv();
}

void MenuController::Start() {
  if (!loadLevelAgain) {
    // The loading panel reads the catalogue at its first hand-over, so this covers a list that is
    // still empty. The static flag limits the check to one menu per run.
    if (DataParam::createLevel.get().info.empty()) {
      DataParam::LoadInfoLevel();
      Log::Debug("======menu read the level catalogue again");
    }
    loadLevelAgain = true;
  }
  CheckActiveDisplayNativeAds();
  // Lowered before play can be pressed: if it were still up, the next loading panel would release
  // its scene on its first Update.
  DataParam::loadDoneLevel = false;
  ShowSelectLevel();
  SetStateUI();
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) {
    ads->ShowBanner();
    ads->AutoShowBannerAdaptive();
  }
}

void MenuController::SetStateUI() {
  if (stateUI != 1) return;
  AppOpenAdManager* ads = AppOpenAdManager::Get();
  if (ads) ads->ShowInter("SelectLevel");
  if (Ref<SelectLevel> list = selectLevel.As<SelectLevel>()) list->OpenMe();
  // Start may have just placed the native ad, so it is taken down again once the list is asked to
  // open.
  if (ads) ads->ActiveNativeAds(false, 0, nullptr);
}

void MenuController::BtnSetting() { ShowSetting(); }

void MenuController::Update() {}

void MenuController::SetTextLv() {
  if (!textlv) return;
  textlv->SetTerm("Level");
  const DataController* data = DataController::instance.get().Get();
  std::string text = textlv->GetText();
  const std::string value = std::to_string(lv) + "/" + std::to_string(data ? data->maxLevel : lv);
  // The search resumes behind the inserted value, so new text is not scanned again. At level 3 of
  // 50 each "xx" becomes "3/50".
  for (size_t at = text.find("xx"); at != std::string::npos; at = text.find("xx", at + value.size())) {
    text.replace(at, 2, value);
  }
  textlv->SetText(text);
}

void MenuController::BtnStart() {
  // A true result is the blocking case: the warning shows and no load starts.
  if (CheckInternet()) {
    ShowWarningInternetPanel();
    return;
  }
  if (loadingPanel) loadingPanel->GetGameObject()->SetActive(true);
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ActiveNativeAds(false, 0, nullptr);
  StartCoroutine(DataParam::WaitForLoading(1));
}

void MenuController::CheckActiveDisplayNativeAds() {
  // A missing panel does not count as hidden, so a menu with none of the four leaves the ad alone.
  auto hidden = [](const Component* panel) { return panel && !panel->GetGameObject()->IsActiveSelf(); };
  const bool show = hidden(settingPanel.Get()) || hidden(loadingPanel.Get()) || hidden(selectLevel.Get()) ||
                    hidden(warningInternetPanel.Get());
  if (!show) return;
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ActiveNativeAds(true, 0, pointNative.Get());
}

void MenuController::Reflect(TypeBuilder<MenuController>& t) {
  t.Base<UIProperties>()
      .Field("loadingPanel", &MenuController::loadingPanel)
      .Field("textlv", &MenuController::textlv)
      .Field("pointNative", &MenuController::pointNative)
      .Method("BtnStart", &MenuController::BtnStart)
      .Method("BtnSetting", &MenuController::BtnSetting);
}

}  // namespace game
