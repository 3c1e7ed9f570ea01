#pragma once
// Lets the player push a level object with a 2D rigid body by dragging it: while dragged the body
// moves at the pointer's last movement, once let go it moves freely under physics.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"

namespace platform {
class Rigidbody2D;
}

namespace game {

class TestMove : public platform::Component {
 public:
  platform::Vector3 objectScreenPoint{0, 0, 0};
  platform::Vector3 mousePreviousLocation{0, 0, 0};
  platform::Vector3 mouseCurLocation{0, 0, 0};
  /// Screen pixels the pointer moved since the previous drag event.
  platform::Vector3 force{0, 0, 0};
  platform::Ref<platform::Rigidbody2D> rb;
  float topSpeed = 10;

  /// The pointer went down on this object.
  void OnMouseDown();
  /// The pointer is held after a press on this object (every frame, as drags go).
  void OnMouseDrag();
  /// The pointer was let go after a press on this object.
  void OnMouseUp();

  void Update() override;
  void FixedUpdate() override;
  static void Reflect(platform::TypeBuilder<TestMove>& t);

 private:
  bool stop = false;
  bool pressed_ = false;
};

}  // namespace game
