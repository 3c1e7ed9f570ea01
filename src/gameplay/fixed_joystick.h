#pragma once
// The floating joystick the hand is steered with: it jumps under the finger on a press; from
// then on the finger's displacement from the press point, in world units, is added to where
// the hand was at the press, and the hand follows that target. Every drag also turns the hand
// toward the finger; a release sends the joystick back to its resting place.

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"
#include "platform/ui/joystick.h"

namespace game {

class MusicController;

class FixedJoystick : public platform::Joystick {
 public:
  /// The joystick of the scene.
  static inline platform::Instance<FixedJoystick> instance{};
  static FixedJoystick* Get() { return instance.get().Get(); }

  /// A pointer is pressed on the joystick.
  bool isDownMouse = false;
  platform::Ref<MusicController> _musicControl;
  /// Pointer minus the joystick's position, in world units.
  platform::Vector2 direction{0, 0};
  /// The hand's world position at the moment of the press.
  platform::Vector2 distanceHand{0, 0};
  /// The resting place.
  platform::Ref<platform::RectTransform> rect;
  platform::Ref<platform::GameObject> objPlayer;
  /// Moved to the resting place by SetUpJoystick.
  platform::Ref<platform::RectTransform> joyStick;

  /// Moves `joyStick` to the resting place and zeroes the input and the knob.
  void SetUpJoystick();
  void setPlayer(platform::GameObject* objPlayerPr);

  void Awake() override;
  void OnPointerDown(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;
  static void Reflect(platform::TypeBuilder<FixedJoystick>& t);

 private:
  void DragStep(const platform::PointerEventData& e);
  // Where the finger went down, in screen pixels: the knob shows the finger's way from there.
  platform::Vector2 pressScreen_{0, 0};
};

}  // namespace game
