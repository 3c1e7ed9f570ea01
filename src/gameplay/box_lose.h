#pragma once
// On a hazard box: tells the hand when something collides with the box, so a body thrown at it
// (tagged as a hazard) can end the level.

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace game {

class BoxLose : public platform::Component {
 public:
  void OnCollisionEnter(const platform::Collision& collision) override;
  static void Reflect(platform::TypeBuilder<BoxLose>& t);
};

}  // namespace game
