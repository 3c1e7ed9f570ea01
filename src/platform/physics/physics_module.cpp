/*
 * Gives each of the four physics component classes the name under which the registry knows it;
 * level data uses these strings, so changing one breaks data that names it.
 */
#include "platform/physics/physics_module.h"

#include "platform/core/component_registry.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Add<Rigidbody2D>("Rigidbody2D");
  registry.Add<BoxCollider2D>("BoxCollider2D");
  registry.Add<CircleCollider2D>("CircleCollider2D");
  registry.Add<PolygonCollider2D>("PolygonCollider2D");
}

}  // namespace platform
