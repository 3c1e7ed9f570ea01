#pragma once
// Names the content refers to: tags, the 32 layers and the sorting layers of renderers.
// A prefab that names a tag or layer not defined here fails to load.

#include <array>
#include <string>
#include <vector>

namespace platform {

class ProjectSettings {
 public:
  ProjectSettings();

  /// Defines a tag; defining one twice is harmless.
  void AddTag(const std::string& tag);
  bool IsTag(const std::string& tag) const;
  const std::vector<std::string>& GetTags() const { return tags_; }

  /// Names layer `layer` (0..31).
  void SetLayerName(int layer, const std::string& name);
  /// The layer named `name`, or -1.
  int NameToLayer(const std::string& name) const;
  const std::string& LayerToName(int layer) const;

  /// Appends a sorting layer; later layers draw on top. "Default" exists from the start.
  void AddSortingLayer(const std::string& name);
  /// The drawing rank of a sorting layer, or -1 when it does not exist.
  int SortingLayerRank(const std::string& name) const;
  const std::vector<std::string>& GetSortingLayers() const { return sortingLayers_; }

  /// The settings of the current engine.
  static ProjectSettings& Get();

 private:
  std::vector<std::string> tags_;
  std::array<std::string, 32> layers_;
  std::vector<std::string> sortingLayers_;
};

}  // namespace platform
