#pragma once
// Registration of the level-loop components, so scenes and prefabs can name them.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers the level loop's controllers, props and helpers.
void RegisterGameplayComponents(platform::ComponentRegistry& registry);

}  // namespace game
