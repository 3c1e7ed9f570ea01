#pragma once
// Registration of the navigation framework: its components, the "ManagerObject" template and
// the sample screens' scenes.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers the navigation components and the "ManagerObject" template of the current engine.
void RegisterNavigationComponents(platform::ComponentRegistry& registry);

}  // namespace game
