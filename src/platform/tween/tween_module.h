#pragma once
// Registration of the tween components that prefab data may create.

namespace platform {

class ComponentRegistry;

/// Registers TweenAnimation with `registry`.
void RegisterTweenComponents(ComponentRegistry& registry);

}  // namespace platform
