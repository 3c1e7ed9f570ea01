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
Vector3 ToWorld(const Vector2& screen) {
  Camera* camera = Camera::GetMain();
  return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3(screen, 0);
}
}  // namespace

void FixedJoystick::Awake() {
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
  GetTransform()->SetPosition({w.x, w.y, own.z});
  DragStep(e.position);
  if (hand) hand->SetPivotBegin({e.position.x, e.position.y, 0});
}

void FixedJoystick::OnDrag(PointerEventData& e) { DragStep(e.position); }

void FixedJoystick::DragStep(const Vector2& screen) {
  const Vector3 w = ToWorld(screen);
  const Vector3 own = GetTransform()->GetPosition();
  direction = {w.x - own.x, w.y - own.y};
  const float width = BackgroundWidth();
  ApplyOffset(direction, width / 10, width / 50);
  if (HandControl* hand = HandControl::Get()) hand->RotateHand(Time::GetFixedDeltaTime());
}

void FixedJoystick::OnPointerUp(PointerEventData& /*e*/) {
  isDownMouse = false;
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
