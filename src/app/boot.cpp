#include "app/boot.h"

#include "app/demo_scene.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/render/render_module.h"

namespace game {

bool Boot(platform::Engine& engine, const BootOptions& options, std::string* error) {
  platform::RegisterRenderComponents(engine.GetRegistry());
  platform::RegisterAudioComponents(engine.GetRegistry());
  // Until the game's scenes exist, the shell starts a small demo of the drawing layer.
  RegisterDemoScene(options.level);

  const std::string first = options.scene.empty() ? std::string(kDemoScene) : options.scene;
  platform::SceneLoader& scenes = engine.GetSceneLoader();
  if (!scenes.IsRegistered(first)) {
    if (error) *error = "unknown scene '" + first + "'";
    return false;
  }
  scenes.LoadNow(first, platform::LoadSceneMode::Single);
  return true;
}

}  // namespace game
