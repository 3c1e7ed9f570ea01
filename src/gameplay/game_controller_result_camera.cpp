/*
 * Runs a small state machine over the main camera. SetZoomInfo stores the target and resets
 * donezoom to 0; FixedUpdate then advances OnUpdateResult, which idles until panelEnd is active
 * and stops for good at donezoom 2, until SetZoomInfo is called again.
 */
#include "gameplay/game_controller.h"

// The result camera: once the end panel shows, it moves to the level's outcome point and its
// view grows past the target size, then settles back to it.

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace game {

using namespace platform;

void GameController::SetZoomInfo(Transform* _pointZoom, float _maxOrtho, float _speedZoom, float _speedMoveCam) {
  Camera* camera = Camera::GetMain();
  const Vector3 cam = camera ? camera->GetTransform()->GetPosition() : Vector3(0);
  const Vector3 target = _pointZoom ? _pointZoom->GetPosition() : cam;
  // Keeps the camera's own z so that the pan stays in the plane of the view.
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
    // With speedZoom 2 the size grows by 3 units a second, then shrinks by 1.25. For maxOrtho 6
    // the turn comes at 6.5.
    camera->orthographicSize += speedZoom * deltaTime * 1.5f;
  } else {
    camera->orthographicSize += speedZoom * deltaTime / -1.6f;
  }
  Transform* t = camera->GetTransform();
  const Vector3 p = t->GetPosition();
  // A fraction of the remaining way per call, not scaled by time: 0.1 covers a tenth each step, 1
  // jumps there.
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

}  // namespace game
