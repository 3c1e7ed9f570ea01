/*
 * Keeps tags, layer names and sorting layers in small containers searched linearly; a position is
 * the layer number or drawing rank, so entries are appended or overwritten, never reordered.
 */
#include "platform/core/project_settings.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

ProjectSettings::ProjectSettings()
    : tags_{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"},
      sortingLayers_{"Default"} {
  layers_[0] = "Default";
  layers_[1] = "TransparentFX";
  layers_[2] = "Ignore Raycast";
  // Index 3 stays unnamed, as do 6 to 31; an empty string marks them.
  layers_[4] = "Water";
  layers_[5] = "UI";
}

void ProjectSettings::AddTag(const std::string& tag) {
  if (!IsTag(tag)) tags_.push_back(tag);
}

bool ProjectSettings::IsTag(const std::string& tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

void ProjectSettings::SetLayerName(int layer, const std::string& name) {
  ERR_FAIL_IF(layer < 0 || layer > 31, "layer {} is outside 0..31", layer);
  layers_[static_cast<size_t>(layer)] = name;
}

int ProjectSettings::NameToLayer(const std::string& name) const {
  for (size_t i = 0; i < layers_.size(); ++i) {
    // An empty name would match the first unnamed slot, so it is ruled out and gives -1.
    if (!name.empty() && layers_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
  // Static, so the reference returned for an out-of-range number outlives the call.
  static const std::string none;
  return layer >= 0 && layer < 32 ? layers_[static_cast<size_t>(layer)] : none;
}

void ProjectSettings::AddSortingLayer(const std::string& name) {
  // A repeated name keeps its first rank: adding "Default" again leaves it at 0.
  if (SortingLayerRank(name) < 0) sortingLayers_.push_back(name);
}

int ProjectSettings::SortingLayerRank(const std::string& name) const {
  auto it = std::find(sortingLayers_.begin(), sortingLayers_.end(), name);
  return it == sortingLayers_.end() ? -1 : static_cast<int>(it - sortingLayers_.begin());
}

ProjectSettings& ProjectSettings::Get() { return Engine::Current().GetProjectSettings(); }

}  // namespace platform
