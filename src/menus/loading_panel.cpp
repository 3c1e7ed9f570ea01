#include "menus/loading_panel.h"

#include "ads/app_open_ad_manager.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

void LoadingPanel::OnEnable() {
  if (started_) return;
  started_ = true;
  if (rect) oldRectTranX = rect->GetLocalPosition().x;
  currentLoadingOperation = SceneManager::LoadSceneAsync(scenes, LoadSceneMode::Single);
  if (currentLoadingOperation) currentLoadingOperation->allowSceneActivation = false;
}

void LoadingPanel::Update() {
  if (!DataParam::loadDoneLevel) return;
  if (currentLoadingOperation) currentLoadingOperation->allowSceneActivation = true;
  DataController* data = DataController::instance.get().Get();
  const int session = data ? data->saveData.session : 0;
  Log::Debug("======showOpenAds {}", static_cast<bool>(DataParam::showOpenAds));
  Log::Debug("======session {}", session);
  if (!DataParam::showOpenAds) {
    if (session > 1) {
      if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ShowAdIfAvaiable("Loading");
    }
    DataParam::LoadInfoLevel();
    DataParam::showOpenAds = true;
  }
}

void LoadingPanel::AppearLoading(float time) {
  if (rect) Tweens::AnchorPosX(rect.Get(), 0, time);
}

Routine LoadingPanel::DisappearLoading(float time) {
  if (rect) Tweens::AnchorPosX(rect.Get(), oldRectTranX, time);
  co_await WaitForSeconds{time};
  if (currentLoadingOperation) currentLoadingOperation->allowSceneActivation = true;
}

void LoadingPanel::Reflect(TypeBuilder<LoadingPanel>& t) {
  t.Field("scenes", &LoadingPanel::scenes).Field("rect", &LoadingPanel::rect);
}

}  // namespace game
