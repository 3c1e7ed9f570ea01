/*
 * Ties the component names used by scenes and prefabs to the two player-data classes.
 */
#include "data/data_module.h"

#include "data/check_resolution.h"
#include "data/data_controller.h"
#include "platform/core/component_registry.h"

namespace game {

void RegisterDataComponents(platform::ComponentRegistry& registry) {
  registry.Add<DataController>("DataController");
  registry.Add<CheckResolution>("CheckResolution");
}

}  // namespace game
