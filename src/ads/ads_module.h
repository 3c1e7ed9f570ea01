#pragma once
// Registration of the advertising components, so scenes and prefabs can name them.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers AppOpenAdManager and GDPRScript.
void RegisterAdsComponents(platform::ComponentRegistry& registry);

}  // namespace game
