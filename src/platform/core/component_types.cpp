// ComponentRegistry's table of types; the templates that fill it live in component_registry.h.
#include "platform/core/component_registry.h"

namespace platform {

// An existing slot is refilled in place rather than replaced, so a ComponentType pointer from an
// earlier Find stays valid when the name is registered again.
ComponentType& ComponentRegistry::Entry(const std::string& name, std::type_index type) {
  auto& slot = byName_[name];
  if (!slot) slot = std::make_unique<ComponentType>();
  slot->name = name;
  slot->type = type;
  byType_[type] = slot.get();
  return *slot;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// byName_ is an ordered map, so the names come out sorted, whatever the order of registration.
std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, type] : byName_) names.push_back(name);
  return names;
}

}  // namespace platform
