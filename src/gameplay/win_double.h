#pragma once
// A holder that catches a reward passing through it and keeps it at a set point (a basket on
// the way home, a hook on the wall).

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace game {

class WinDouble : public platform::Component {
 public:
  /// Where a caught reward is kept (its local position is used).
  platform::Ref<platform::Transform> pos;
  /// A reward has been caught.
  bool isWindouble = false;

  void OnTriggerEnter(platform::Collider* other) override;
  static void Reflect(platform::TypeBuilder<WinDouble>& t);
};

}  // namespace game
