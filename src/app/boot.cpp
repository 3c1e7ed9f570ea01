#include "app/boot.h"

#include "app/game_registration.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "data/persistent_objects.h"
#include "gameplay/gameplay_scene.h"
#include "menus/menu_scene.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"

namespace game {

bool Boot(platform::Engine& engine, const BootOptions& options, std::string* error) {
  InstallGame(engine);
  // A run starts at the logo; asking for a level alone starts that level.
  const std::string first =
      !options.scene.empty() ? options.scene : std::string(options.level > 0 ? kGamePlayScene : kLogoScene);
  platform::SceneLoader& scenes = engine.GetSceneLoader();
  if (!scenes.IsRegistered(first)) {
    if (error) *error = "unknown scene '" + first + "'";
    return false;
  }
  // The logo's loading panel reads the catalogue; a run that skips the logo reads it here.
  CreatePersistentObjects();
  if (first != kLogoScene) DataParam::LoadInfoLevel();
  if (options.level > 0) {
    if (DataController* data = DataController::Get()) data->saveData.currentLevel = options.level - 1;
  }
  scenes.LoadNow(first, platform::LoadSceneMode::Single);
  return true;
}

}  // namespace game
