/*
 * Preloads a scene and decides when it may take over. OnEnable starts the load with activation
 * held back, and Update releases it once DataParam::loadDoneLevel is up, a shared flag this panel
 * only reads. DisappearLoading is a second way out that releases the load after a slide, without
 * asking the flag.
 */
#include "menus/loading_panel.h"

#include <algorithm>
#include <cmath>

#include "ads/app_open_ad_manager.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

void LoadingPanel::OnEnable() {
  // Showing the panel again must not start a second load or record an already moved x as the one
  // to slide back to.
  if (started_) return;
  started_ = true;
  if (rect) oldRectTranX = rect->GetLocalPosition().x;
  currentLoadingOperation = SceneManager::LoadSceneAsync(scenes, LoadSceneMode::Single);
  if (currentLoadingOperation) currentLoadingOperation->allowSceneActivation = false;
}

void LoadingPanel::Animate() {
  shown_ += Time::GetDeltaTime();
  // The bar eases toward nine tenths while the wait runs and fills at the hand-over, so it
  // never sits full before the next screen is there.
  const float fill =
      DataParam::loadDoneLevel ? 1.0f : 0.9f * (1.0f - std::exp(-2.3f * shown_ / std::max(fillSeconds, 0.01f)));
  if (bar) bar->fillAmount = fill;
  if (spinner) spinner->SetLocalAngle(-180.0f * shown_);
}

void LoadingPanel::Update() {
  Animate();
  if (!DataParam::loadDoneLevel) return;
  if (currentLoadingOperation) currentLoadingOperation->allowSceneActivation = true;
  DataController* data = DataController::instance.get().Get();
  const int session = data ? data->saveData.session : 0;
  Log::Debug("======showOpenAds {}", static_cast<bool>(DataParam::showOpenAds));
  Log::Debug("======session {}", session);
  // Update can run again before the scene changes, so this flag, set at the end of the block,
  // limits the ad request and the catalogue read to one pass.
  if (!DataParam::showOpenAds) {
    // The logo has already counted this launch, so the ad is first asked for on the second one;
    // without a player record session is 0 and no ad is asked for.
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
  t.Field("scenes", &LoadingPanel::scenes)
      .Field("rect", &LoadingPanel::rect)
      .Field("bar", &LoadingPanel::bar)
      .Field("spinner", &LoadingPanel::spinner)
      .Field("fillSeconds", &LoadingPanel::fillSeconds);
}

}  // namespace game
