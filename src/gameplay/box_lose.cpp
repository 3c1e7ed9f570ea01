/*
 * Logs each collision with the box, using "?" when the other object is null, and forwards it to
 * the current hand's CollisionLose if a hand exists.
 */
#include "gameplay/box_lose.h"

#include "gameplay/hand_control.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/physics/collision.h"

namespace game {

void BoxLose::OnCollisionEnter(const platform::Collision& collision) {
  platform::Log::Debug("======BoxLose hit by {}", collision.gameObject ? collision.gameObject->GetName() : "?");
  if (HandControl* hand = HandControl::Get()) hand->CollisionLose(collision);
}

void BoxLose::Reflect(platform::TypeBuilder<BoxLose>& /*t*/) {}

}  // namespace game
