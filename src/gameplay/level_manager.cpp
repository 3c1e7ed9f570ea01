/*
 * Publishes the level in play, keeps the list of rope pieces and aims the camera once the level is
 * decided. Each frame it polls the hand's result flags; the first time one is set and both the
 * game controller and the main camera exist, it hands them a target point and view size, then
 * stops polling.
 */
#include "gameplay/level_manager.h"

#include <algorithm>

#include "gameplay/char_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"

namespace game {

using platform::Camera;
using platform::Ref;

void LevelManager::Awake() {
  instance = Ref<LevelManager>(this);
  if (!_gameController) _gameController = Ref<GameController>(GameController::Get());
}

void LevelManager::SetLstPiece(platform::GameObject* obj) {
  // Destroyed pieces leave the list only here, so the count can include them until the next call;
  // a null `obj` makes the call a pure clean-up.
  lstPiece.erase(
      std::remove_if(lstPiece.begin(), lstPiece.end(), [](const Ref<platform::GameObject>& p) { return !p; }),
      lstPiece.end());
  if (obj) lstPiece.emplace_back(obj);
}

void LevelManager::Load() {
  ArrayHintPoints.clear();
  if (!hintAll) return;
  platform::Transform* parent = hintAll->GetTransform();
  for (int i = 0; i < parent->GetChildCount(); ++i) ArrayHintPoints.emplace_back(parent->GetChild(i)->GetGameObject());
}

void LevelManager::Update() {
  if (setZoomDone) return;
  HandControl* hand = HandControl::Get();
  if (!hand) return;
  platform::Transform* point = nullptr;
  float zoom = 0;
  // A win is tested first, so it decides the framing if both flags are set.
  if (hand->isWin) {
    point = pointWin.Get();
    zoom = maxZoomWin;
  } else if (hand->isLose) {
    point = pointLose.Get();
    zoom = maxZoomLose;
  } else {
    return;
  }
  Camera* camera = Camera::GetMain();
  // Leaves `setZoomDone` unset, so the next frame tries again.
  if (!_gameController || !camera) return;
  // The zoom is added to the size at this moment: 12 with a zoom of -3 asks for 9. Doing this
  // every frame would keep moving the target, hence the one-time flag.
  _gameController->SetZoomInfo(point, camera->orthographicSize + zoom, speedZoom, speedMoveCam);
  setZoomDone = true;
  platform::Log::Debug("======result camera armed ({})", hand->isWin ? "win" : "lose");
}

void LevelManager::Reflect(platform::TypeBuilder<LevelManager>& t) {
  t.Field("maxZoomLose", &LevelManager::maxZoomLose)
      .Field("maxZoomWin", &LevelManager::maxZoomWin)
      .Field("speedZoom", &LevelManager::speedZoom)
      .Field("speedMoveCam", &LevelManager::speedMoveCam)
      .Field("pointWin", &LevelManager::pointWin)
      .Field("pointLose", &LevelManager::pointLose)
      .Field("mats", &LevelManager::mats)
      .Field("charController", &LevelManager::charController)
      .Field("_gameController", &LevelManager::_gameController)
      .Field("ArrayHintPoints", &LevelManager::ArrayHintPoints)
      .Field("hintAll", &LevelManager::hintAll)
      .Method("Load", &LevelManager::Load);
}

}  // namespace game
