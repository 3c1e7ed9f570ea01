#pragma once
// Registration of the shared base components, so scenes and prefabs can name them.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers the popup and screen bases, MyButton and Observer.
void RegisterBasesComponents(platform::ComponentRegistry& registry);

}  // namespace game
