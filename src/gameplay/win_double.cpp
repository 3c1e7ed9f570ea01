/*
 * Catches a reward that enters the trigger by making it a child of this object, so it moves with
 * the holder from then on; without pos nothing is caught.
 */
#include "gameplay/win_double.h"

#include "gameplay/tags.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace game {

void WinDouble::OnTriggerEnter(platform::Collider* other) {
  if (!other->CompareTag(tags::kReward) || !pos) return;
  platform::Log::Debug("======WinDouble caught {}", other->GetGameObject()->GetName());
  platform::Transform* caught = other->GetTransform();
  caught->SetParent(GetTransform());
  // Set after the parent change, so the position is measured from this holder and not from the old
  // parent.
  caught->SetLocalPosition(pos->GetLocalPosition());
  isWindouble = true;
}

void WinDouble::Reflect(platform::TypeBuilder<WinDouble>& t) {
  t.Field("pos", &WinDouble::pos).Field("isWindouble", &WinDouble::isWindouble);
}

}  // namespace game
