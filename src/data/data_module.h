#pragma once
// Registration of the player-data components, so scenes and prefabs can name them.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers DataController and CheckResolution with their scene-set fields.
void RegisterDataComponents(platform::ComponentRegistry& registry);

}  // namespace game
