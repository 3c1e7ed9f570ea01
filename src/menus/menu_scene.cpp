/*
 * Ties the logo and menu scene names to functions that build their screens from prefabs.
 * Registering only stores the functions; a prefab that cannot be built is logged as an error.
 */
#include "menus/menu_scene.h"

#include "data/persistent_objects.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"

namespace game {

void RegisterMenuScene() {
  platform::SceneManager::Register(kLogoScene, [] {
    // Both builders make this call, so it has to stand being repeated within one run.
    CreatePersistentObjects();
    if (!platform::Instantiate(platform::Resources::Load<platform::Prefab>("Scenes/Loading"))) {
      platform::Log::Error("The logo screen 'Scenes/Loading' could not be built");
    }
  });
  platform::SceneManager::Register(kMenuScene, [] {
    CreatePersistentObjects();
    if (!platform::Instantiate(platform::Resources::Load<platform::Prefab>("Scenes/Taptoplay"))) {
      platform::Log::Error("The menu screen 'Scenes/Taptoplay' could not be built");
    }
  });
}

}  // namespace game
