/*
 * Turns pointer events into steering for the hand. A press records the starting points and moves
 * the joystick under the finger, and press and drag then share DragStep, which updates the
 * direction, the input and the knob and turns the hand. A release puts the joystick back and
 * clears the input.
 */
#include "gameplay/fixed_joystick.h"

#include "audio/music_controller.h"
#include "gameplay/hand_control.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

namespace {
// Without a main camera the screen coordinates are used unchanged as world coordinates.
Vector3 ToWorld(const Vector2& screen) {
  Camera* camera = Camera::GetMain();
  return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3(screen, 0);
}
}  // namespace

void FixedJoystick::Awake() {
  // The first joystick to wake keeps the slot as long as it exists.
  if (!instance.get()) instance = Ref<FixedJoystick>(this);
  if (!_musicControl) _musicControl = Ref<MusicController>(MusicController::Get());
}

void FixedJoystick::OnPointerDown(PointerEventData& e) {
  isDownMouse = true;
  if (_musicControl) _musicControl->PlaySoundDrag();
  HandControl* hand = HandControl::Get();
  if (hand) distanceHand = Vector2(hand->GetTransform()->GetPosition());
  const Vector3 w = ToWorld(e.position);
  const Vector3 own = GetTransform()->GetPosition();
  // Must come before DragStep: with the joystick already under the finger, the first direction is
  // about zero and the hand gets no jolt. The joystick keeps its own depth.
  GetTransform()->SetPosition({w.x, w.y, own.z});
  // Also needed before DragStep, which measures the knob's way from this point.
  pressScreen_ = e.position;
  DragStep(e);
  if (hand) hand->SetPivotBegin({e.position.x, e.position.y, 0});
}

void FixedJoystick::OnDrag(PointerEventData& e) { DragStep(e); }

void FixedJoystick::DragStep(const PointerEventData& e) {
  const Vector3 w = ToWorld(e.position);
  const Vector3 own = GetTransform()->GetPosition();
  direction = {w.x - own.x, w.y - own.y};
  const float width = BackgroundWidth();
  // Both values scale with the ring: a width of 200 gives 20 and 4.
  ApplyOffset(direction, width / 10, width / 50);
  // The steering compares world units with the ring's units, which leaves the knob all but
  // still; the knob shows the finger's own way from the press instead, up to the ring's edge.
  ShowKnobAt(e.position - pressScreen_, e.pressEventCamera);
  // Called once per pointer event with the fixed step as its time, not the time since the last
  // event.
  if (HandControl* hand = HandControl::Get()) hand->RotateHand(Time::GetFixedDeltaTime());
}

void FixedJoystick::OnPointerUp(PointerEventData& /*e*/) {
  isDownMouse = false;
  // Without a resting place the joystick stays where it was pressed, but the input is still
  // cleared.
  if (rect) GetTransform()->SetPosition(rect->GetPosition());
  ResetInput();
}

void FixedJoystick::SetUpJoystick() {
  if (joyStick && rect) joyStick->SetPosition(rect->GetPosition());
  ResetInput();
}

void FixedJoystick::setPlayer(GameObject* objPlayerPr) { objPlayer = Ref<GameObject>(objPlayerPr); }

void FixedJoystick::Reflect(TypeBuilder<FixedJoystick>& t) {
  t.Base<Joystick>()
      .Field("_musicControl", &FixedJoystick::_musicControl)
      .Field("rect", &FixedJoystick::rect)
      .Field("joyStick", &FixedJoystick::joyStick);
}

}  // namespace game
