/*
 * Makes the label component creatable by data under the registry name "Localize".
 */
#include "platform/localization/localization_module.h"

#include "platform/core/component_registry.h"
#include "platform/localization/localize.h"

namespace platform {

void RegisterLocalizationComponents(ComponentRegistry& registry) { registry.Add<Localize>("Localize"); }

}  // namespace platform
