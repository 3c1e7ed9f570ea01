// Fuzzes level templates and prefabs through the component registry's loader, with every
// engine and game component type registered and the shipped assets as the resource root, so
// sub-prefabs, sprites and sounds named by the input resolve as in the game. A load either
// fails with a content error or passes its trial build (run by the loader, hooks quiet).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"

namespace {
platform::Engine* engine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetConsoleOutput(false);
  engine = new platform::Engine();  // lives for the whole run
  game::InstallGame(*engine);
  engine->GetResources() = platform::ResourceCache(REELHAND_ROOT "/assets");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::shared_ptr<platform::JsonPrefab> prefab = platform::JsonPrefab::FromText(text, "fuzz.json", &error);
  // Nothing of the trial build may stay behind.
  if (!platform::CurrentWorld().LoadedObjects(true).empty()) std::abort();
  return 0;
}
