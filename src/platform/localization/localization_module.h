#pragma once
// Registration of the localization components that prefab data may create.

namespace platform {

class ComponentRegistry;

/// Registers Localize with `registry`.
void RegisterLocalizationComponents(ComponentRegistry& registry);

}  // namespace platform
