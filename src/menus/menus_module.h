#pragma once
// Registration of the menu and popup components, so scenes and prefabs can name them.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers the popups, the loading panel, the translated texts and MenuController.
void RegisterMenusComponents(platform::ComponentRegistry& registry);

}  // namespace game
