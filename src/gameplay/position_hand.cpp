/*
 * Copies the followed object's whole position, z included, with no offset or smoothing; while rope
 * is empty, this object stays where it is.
 */
#include "gameplay/position_hand.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"

namespace game {

void PositionHand::Update() {
  if (rope) GetTransform()->SetPosition(rope->GetTransform()->GetPosition());
}

void PositionHand::OffObject() { GetGameObject()->SetActive(false); }

void PositionHand::Reflect(platform::TypeBuilder<PositionHand>& t) {
  t.Field("rope", &PositionHand::rope).Method("OffObject", &PositionHand::OffObject);
}

}  // namespace game
