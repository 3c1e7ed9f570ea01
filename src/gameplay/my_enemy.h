#pragma once
// A marker on hazard objects; it carries no behaviour of its own, the hand reads the tags.

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace game {

class MyEnemy : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider* /*other*/) override {}
  void OnTriggerExit(platform::Collider* /*other*/) override {}
  static void Reflect(platform::TypeBuilder<MyEnemy>& /*t*/) {}
};

}  // namespace game
