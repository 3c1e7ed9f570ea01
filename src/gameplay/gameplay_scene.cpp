#include "gameplay/gameplay_scene.h"

#include "data/persistent_objects.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"

namespace game {

void RegisterGameplayScene() {
  platform::SceneManager::Register(kGamePlayScene, [] {
    // The run's own objects normally come from the first scene; a gameplay scene opened on
    // its own (tests, level checks) makes them.
    CreatePersistentObjects();
    if (!platform::Instantiate(platform::Resources::Load<platform::Prefab>("Scenes/GamePlay"))) {
      platform::Log::Error("The gameplay screen 'Scenes/GamePlay' could not be built");
    }
  });
}

}  // namespace game
