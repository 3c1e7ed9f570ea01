#pragma once
// A prefab read from JSON: parsed and checked once when loaded, then built as often as it is
// instantiated. The node format is described in component_registry.h.

#include "platform/core/field_codec.h"
#include "platform/core/resources.h"

#include <memory>
#include <string>

namespace platform {

/// A prefab read from JSON.
class JsonPrefab : public Prefab {
 public:
  ~JsonPrefab() override;
  /// Parses and checks `file`; a trial build catches bad references and resources.
  static std::shared_ptr<JsonPrefab> FromFile(const std::string& file, const std::string& path, std::string* error);
  /// The same from text; `file` only names the source in messages.
  static std::shared_ptr<JsonPrefab> FromText(const std::string& text, const std::string& file, std::string* error);

  struct Node;
  /// Builds the instance and reports its ids (the root as `prefix`, others as "prefix/id").
  GameObject* BuildInto(Transform* parent, PrefabContext* outer, const std::string& prefix) const;

 protected:
  GameObject* Build(Transform* parent) const override;

 private:
  JsonPrefab() = default;
  std::string file_;
  std::unique_ptr<Node> root_;
};

}  // namespace platform
