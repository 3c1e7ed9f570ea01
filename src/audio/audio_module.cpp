/*
 * Adds three component types to the caller's registry, each under a string equal to its class
 * name.
 */
#include "audio/audio_module.h"

#include "audio/audio_manager.h"
#include "audio/music_controller.h"
#include "platform/core/component_registry.h"

namespace game {

void RegisterAudioComponents(platform::ComponentRegistry& registry) {
  registry.Add<MusicController>("MusicController");
  registry.Add<AudioManager>("AudioManager");
  registry.Add<ButtonAudio>("ButtonAudio");
}

}  // namespace game
