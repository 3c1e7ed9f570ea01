#pragma once
// Registers the wrapping rope's components with the component registry, so level data can add
// a rope and its renderer and set every field by name.

namespace platform {

class ComponentRegistry;

/// Adds Rope, RopePiece and RopeRenderer to `registry`.
void RegisterRopeComponents(ComponentRegistry& registry);

}  // namespace platform
