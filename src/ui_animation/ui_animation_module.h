#pragma once
// Registration of the interface animation components, so scenes and prefabs can name them.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers KelObject, every KelAnimation kind, KelShowOnEnable and AnimatorFlags.
void RegisterUiAnimationComponents(platform::ComponentRegistry& registry);

}  // namespace game
