#pragma once
// Registers the skeletal-animation components with the component registry, so level and
// prefab data can place animated figures.

namespace platform {

class ComponentRegistry;

/// Adds SkeletonAnimation (type name "SkeletonAnimation") to `registry`.
void RegisterSkeletonComponents(ComponentRegistry& registry);

}  // namespace platform
