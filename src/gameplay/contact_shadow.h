#pragma once
// A soft shadow under something that stands on a surface; once that thing is carried or
// knocked away from where it stood, the shadow goes.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"

namespace game {

class ContactShadow : public platform::Component {
 public:
  /// What stands on the shadow; null keeps the shadow for good (the floor under a character).
  platform::Ref<platform::Transform> standing;
  /// How far, in world units, it may move before the shadow goes.
  float tolerance = 0.08f;

  /// Remembers where the standing thing is.
  void Start() override;
  /// Hides the shadow once the standing thing has left.
  void LateUpdate() override;

  static void Reflect(platform::TypeBuilder<ContactShadow>& t);

 private:
  platform::Vector3 home_{0, 0, 0};
  bool armed_ = false;
};

}  // namespace game
