#pragma once
// Registration of the advertising components, so scenes and prefabs can name them.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers AppOpenAdManager.
void RegisterAdsComponents(platform::ComponentRegistry& registry);

}  // namespace game
