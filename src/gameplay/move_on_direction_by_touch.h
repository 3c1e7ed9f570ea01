#pragma once
// Alternative ways to steer an object by touch (toward the pointer, by the touch's movement, by
// the joystick). Nothing in the game calls them; levels may.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"

namespace platform {
class Camera;
}

namespace game {

class FixedJoystick;

class MoveOnDirectionByTouch : public platform::Component {
 public:
  float speed = 5;
  float smoothValue = 0;
  float minDeltaPosition = 0.1f;
  platform::Ref<platform::Camera> camera;
  platform::Vector3 lastTouchPosition{0, 0, 0};
  platform::Vector3 posEnd{0, 0, 0};
  platform::Ref<platform::GameObject> hand;
  static inline platform::Instance<MoveOnDirectionByTouch> instance{};
  platform::Ref<FixedJoystick> joystick;

  /// The joystick steering step applied to this object.
  void MoveHand(float deltaTime);
  /// Moves by the first touch's frame movement, normalised, times speed.
  void MoveWithTouchDirection();
  /// While the pointer is held, closes on it.
  void MoveOnTouch();
  /// |dx| + |dy|.
  static float HeuristicDistanceVector2(platform::Vector2 startPosition, platform::Vector2 endPosition);
  /// Records the pointer when it has moved far enough; the object is not moved.
  void MoveByDirection();
  void MoveByMarginTouch() {}

  void Awake() override;
  void Start() override;
  static void Reflect(platform::TypeBuilder<MoveOnDirectionByTouch>& t);
};

}  // namespace game
