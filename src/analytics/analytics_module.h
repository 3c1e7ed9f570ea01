#pragma once
// Registration of the analytics components, so scenes and prefabs can name them.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers MyFirebase.
void RegisterAnalyticsComponents(platform::ComponentRegistry& registry);

}  // namespace game
