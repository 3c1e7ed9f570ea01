#pragma once
// Registers the 2D physics components with the component registry, so level data can add them
// and set every field by name.

namespace platform {

class ComponentRegistry;

/// Adds Rigidbody2D, BoxCollider2D, CircleCollider2D and PolygonCollider2D to `registry`.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace platform
