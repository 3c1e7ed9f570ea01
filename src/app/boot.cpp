#include "app/boot.h"

#include "app/game_registration.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "data/persistent_objects.h"
#include "gameplay/gameplay_scene.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"

namespace game {

bool Boot(platform::Engine& engine, const BootOptions& options, std::string* error) {
  InstallGame(engine);
  const std::string first = options.scene.empty() ? std::string(kGamePlayScene) : options.scene;
  platform::SceneLoader& scenes = engine.GetSceneLoader();
  if (!scenes.IsRegistered(first)) {
    if (error) *error = "unknown scene '" + first + "'";
    return false;
  }
  // Until the logo scene exists the run's own objects and the catalogue are set up here,
  // as its loading panel would.
  CreatePersistentObjects();
  DataParam::LoadInfoLevel();
  if (options.level > 0) {
    if (DataController* data = DataController::Get()) data->saveData.currentLevel = options.level - 1;
  }
  scenes.LoadNow(first, platform::LoadSceneMode::Single);
  return true;
}

}  // namespace game
