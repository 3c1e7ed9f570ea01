/*
 * Notes a position at the start and compares against it after each frame's updates, switching its
 * own object off when the watched transform is gone, inactive or too far away.
 */
#include "gameplay/contact_shadow.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace game {

void ContactShadow::Start() {
  // Tells a shadow that never had anything standing on it, which stays, from one whose object
  // vanished later, which hides.
  armed_ = static_cast<bool>(standing);
  if (armed_) home_ = standing->GetPosition();
}

void ContactShadow::LateUpdate() {
  if (!armed_) return;
  if (!standing || !standing->GetGameObject()->IsActiveInHierarchy() ||
      glm::length(standing->GetPosition() - home_) > tolerance) {
    GetGameObject()->SetActive(false);
  }
}

void ContactShadow::Reflect(platform::TypeBuilder<ContactShadow>& t) {
  t.Field("standing", &ContactShadow::standing).Field("tolerance", &ContactShadow::tolerance);
}

}  // namespace game
