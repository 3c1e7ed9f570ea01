/*
 * Offers separate steps that move this object, or just record a point, from the joystick, the
 * first touch or the held pointer. Each step reads its input afresh when called and returns
 * without effect if that input is absent. The moving steps write the transform directly and put z
 * back to 0, so the object stays in the play plane. Start fills in the joystick that MoveHand
 * needs.
 */
#include "gameplay/move_on_direction_by_touch.h"

#include <cmath>

#include "gameplay/fixed_joystick.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace game {

using namespace platform;

void MoveOnDirectionByTouch::Awake() { instance = Ref<MoveOnDirectionByTouch>(this); }

void MoveOnDirectionByTouch::Start() {
  // The navigation framework's interface camera is not part of this build; the main camera serves.
  if (!camera) camera = Ref<Camera>(Camera::GetMain());
  // A joystick already wired in data is kept; the lookup only fills an empty reference.
  if (!joystick) joystick = Ref<FixedJoystick>(FixedJoystick::Get());
}

// Closes on the joystick's target at a fixed 15 units a second, whatever speed says: at 1/60 s a
// step is at most 0.25. With the stick at rest it returns early and posEnd keeps its last value.
void MoveOnDirectionByTouch::MoveHand(float deltaTime) {
  if (!joystick || Approximately(joystick->Direction(), Vector2(0))) return;
  posEnd = Vector3(joystick->direction + joystick->distanceHand, 0);
  Vector3 p = MoveTowards(GetTransform()->GetPosition(), posEnd, 15 * deltaTime);
  p.z = 0;
  GetTransform()->SetPosition(p);
}

void MoveOnDirectionByTouch::MoveWithTouchDirection() {
  if (Input::GetTouchCount() < 1) return;
  const Touch touch = Input::GetTouch(0);
  if (touch.phase != TouchPhase::Moved) return;
  // Normalising drops the length of the drag, so a slow and a fast swipe move the object equally:
  // speed 5 at 1/60 s gives about 0.083 units.
  const Vector2 step = Normalized(touch.deltaPosition) * speed * Time::GetDeltaTime();
  Vector3 p = GetTransform()->GetPosition() + Vector3(step, 0);
  p.z = 0;
  GetTransform()->SetPosition(p);
}

void MoveOnDirectionByTouch::MoveOnTouch() {
  Camera* cam = Camera::GetMain();
  if (!Input::GetMouseButton(0) || !cam) return;
  const Vector3 w = cam->ScreenToWorldPoint(Input::GetMousePosition());
  const Vector3 p = GetTransform()->GetPosition();
  const float distance = HeuristicDistanceVector2(Vector2(p), Vector2(w));
  // The share of the remaining way to cover this frame; the clamp stops an overshoot and the zero
  // test avoids dividing by 0. With offsets 3 and 4 the distance is 7, so a budget of 0.1 moves x
  // by 0.043 and y by 0.057.
  const float t = distance > 0 ? Clamp01(Time::GetDeltaTime() * speed / distance) : 1.0f;
  GetTransform()->SetPosition({p.x + t * (w.x - p.x), p.y + t * (w.y - p.y), 0});
}

float MoveOnDirectionByTouch::HeuristicDistanceVector2(Vector2 startPosition, Vector2 endPosition) {
  return std::fabs(endPosition.x - startPosition.x) + std::fabs(endPosition.y - startPosition.y);
}

void MoveOnDirectionByTouch::MoveByDirection() {
  Camera* cam = Camera::GetMain();
  if (!Input::GetMouseButton(0) || !cam) return;
  const Vector3 w = cam->ScreenToWorldPoint(Input::GetMousePosition());
  // Compares with the last recorded point, not the last frame, so slow drags add up: from 0, moves
  // to 0.06 and then 0.12 record only the second.
  if (HeuristicDistanceVector2(Vector2(w), Vector2(lastTouchPosition)) > minDeltaPosition) {
    lastTouchPosition = {w.x, w.y, 0};
  }
}

void MoveOnDirectionByTouch::Reflect(TypeBuilder<MoveOnDirectionByTouch>& t) {
  t.Field("speed", &MoveOnDirectionByTouch::speed)
      .Field("smoothValue", &MoveOnDirectionByTouch::smoothValue)
      .Field("minDeltaPosition", &MoveOnDirectionByTouch::minDeltaPosition)
      .Field("camera", &MoveOnDirectionByTouch::camera)
      .Field("hand", &MoveOnDirectionByTouch::hand)
      .Field("joystick", &MoveOnDirectionByTouch::joystick);
}

}  // namespace game
