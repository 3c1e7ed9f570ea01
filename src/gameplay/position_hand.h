#pragma once
// Keeps its object on another object's position every frame (a decoration riding on the rope's
// end, for instance).

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace game {

class PositionHand : public platform::Component {
 public:
  platform::Ref<platform::GameObject> rope;

  void Update() override;
  /// Switches this object off (bound to interface events in data).
  void OffObject();
  static void Reflect(platform::TypeBuilder<PositionHand>& t);
};

}  // namespace game
