/*
 * Adds one component type, TweenAnimation, to the caller's registry under that same string.
 */
#include "platform/tween/tween_module.h"

#include "platform/core/component_registry.h"
#include "platform/tween/tween_animation.h"

namespace platform {

void RegisterTweenComponents(ComponentRegistry& registry) { registry.Add<TweenAnimation>("TweenAnimation"); }

}  // namespace platform
