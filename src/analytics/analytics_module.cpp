/*
 * Adds MyFirebase to the registry under the name scenes and prefabs use.
 */
#include "analytics/analytics_module.h"

#include "analytics/my_firebase.h"
#include "platform/core/component_registry.h"

namespace game {

void RegisterAnalyticsComponents(platform::ComponentRegistry& registry) { registry.Add<MyFirebase>("MyFirebase"); }

}  // namespace game
