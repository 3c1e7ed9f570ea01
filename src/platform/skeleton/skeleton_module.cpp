/*
 * Adds one component type, SkeletonAnimation, to the caller's registry under that same string.
 */
#include "platform/skeleton/skeleton_module.h"

#include "platform/core/component_registry.h"
#include "platform/skeleton/skeleton_animation.h"

namespace platform {

void RegisterSkeletonComponents(ComponentRegistry& registry) { registry.Add<SkeletonAnimation>("SkeletonAnimation"); }

}  // namespace platform
