// Every file under the resource root loads through the loader of its kind, with the game
// installed (so prefabs find their component types, tags and layers): sprites, sound clips,
// materials, skeleton rigs, prefabs and text assets. A file of a kind nobody loads is an error
// too, so stray files do not pile up unnoticed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "app/game_registration.h"
#include "navigation/device_profile.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resource_root.h"
#include "platform/core/resources.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/services_settings.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/ui/clip_animation.h"

using namespace platform;

namespace {

std::string ResourcePath(const std::filesystem::path& file, const std::filesystem::path& root) {
  std::string rel = std::filesystem::relative(file, root).generic_string();
  for (const char* ext : {".sprite.json", ".json", ".svg", ".png", ".wav", ".ogg", ".txt"}) {
    const std::string e(ext);
    if (rel.size() > e.size() && rel.compare(rel.size() - e.size(), e.size(), e) == 0)
      return rel.substr(0, rel.size() - e.size());
  }
  return rel;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(EveryAssetTest, EveryFileLoadsAsWhatItIs) {
  Log::SetConsoleOutput(false);
  Engine engine;
  game::InstallGame(engine);
  const std::filesystem::path root(platform::DefaultResourceRoot());
  std::set<std::string> loaded;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path file = entry.path();
    const std::string name = file.filename().string();
    const std::string ext = file.extension().string();
    const std::string path = ResourcePath(file, root);
    std::string error;
    bool ok = false;
    if (ext == ".md" || ext == ".ttf") {
      continue;  // documentation, and the font the renderer opens itself
    } else if (name.size() > 12 && name.compare(name.size() - 12, 12, ".sprite.json") == 0) {
      ok = static_cast<bool>(Resources::Cache().Load<Sprite>(path, &error));  // the settings of a sprite
    } else if (ext == ".svg" || ext == ".png") {
      ok = static_cast<bool>(Resources::Cache().Load<Sprite>(path, &error));
    } else if (ext == ".wav" || ext == ".ogg") {
      ok = static_cast<bool>(Resources::Cache().Load<AudioClip>(path, &error));
    } else if (StartsWith(path, "Materials/")) {
      ok = static_cast<bool>(Resources::Cache().Load<Material>(path, &error));
    } else if (StartsWith(path, "Skeletons/") && ext == ".json") {
      ok = static_cast<bool>(Resources::Cache().Load<SkeletonData>(path, &error));
    } else if (StartsWith(path, "Animations/")) {
      ok = static_cast<bool>(Resources::Cache().Load<AnimationClip>(path, &error));
    } else if (StartsWith(path, "Localization/") || StartsWith(path, "TextAsset/")) {
      ok = static_cast<bool>(Resources::Cache().Load<TextAsset>(path, &error));  // read by their own loaders' tests
    } else if (path == "Services/services") {
      ServicesSettings settings;
      ok = LoadServicesSettings(file.string(), settings, &error);
    } else if (StartsWith(path, "Services/")) {
      std::ifstream in(file);
      std::map<std::string, std::string> values;
      ok = LocalRemoteConfig::ParseDocument(std::string(std::istreambuf_iterator<char>(in), {}), values, &error);
    } else if (StartsWith(path, "Devices/")) {
      game::ProfileDevice::Values device;  // device profiles for --device
      ok = game::ProfileDevice::Load(file.string(), device, &error);
    } else if (ext == ".json") {
      ok = static_cast<bool>(Resources::Cache().Load<Prefab>(path, &error));
    } else {
      ADD_FAILURE() << file << " is a file no loader reads";
      continue;
    }
    EXPECT_TRUE(ok) << path << ": " << error;
    loaded.insert(path);
  }
  Log::SetConsoleOutput(true);
  // The walk really reached every kind of folder.
  for (const char* sentinel : {"Levels/Level1", "Levels/Parts/Hand", "Sounds/Game/music", "SpriteHand/hand19",
                               "Skeletons/Kid/Kid", "Materials/RopeLite", "Scenes/GamePlay", "Animations/DPopupShow"}) {
    EXPECT_TRUE(loaded.count(sentinel)) << sentinel;
  }
}

}  // namespace
