/*
 * Runs the launch sequence. Start fits the screen, then Begin counts the session, waits and
 * activates the loading panel, whose OnEnable starts the scene load. The count has to come before
 * the panel, because LoadingPanel compares session with 1 to decide on the app-open ad.
 */
#include "menus/logo_controller.h"

#include "data/check_resolution.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "menus/loading_panel.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

using namespace platform;

void LogoController::SetSession() {
  if (checkSession) return;
  DataController* data = DataController::Get();
  // Failing before checkSession is set leaves the launch uncounted, so a later call can still
  // count it.
  ERR_FAIL_IF(!data, "the logo has no player record to count the launch in");
  ++data->saveData.session;
  checkSession = true;
  Log::Debug("======launch {} counted", data->saveData.session);
}

void LogoController::Start() {
  // The logo is the first screen: its camera and canvas take the screen's aspect class too.
  if (CheckResolution* resolution = CheckResolution::instance.get().Get()) resolution->SetOrthoSizeForMultiDevice();
  StartCoroutine(Begin());
}

Routine LogoController::Begin() {
  SetSession();
  // Lowered so that the loading panel does its one-time ad and catalogue step at this hand-over.
  DataParam::showOpenAds = false;
  co_await WaitForSeconds{time};
  if (loadPanel) loadPanel->GetGameObject()->SetActive(true);
  StartCoroutine(DataParam::WaitForLoading(3));
}

void LogoController::Reflect(TypeBuilder<LogoController>& t) {
  t.Field("loadPanel", &LogoController::loadPanel).Field("time", &LogoController::time);
}

}  // namespace game
