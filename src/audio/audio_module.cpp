#include "audio/audio_module.h"

#include "audio/music_controller.h"
#include "platform/core/component_registry.h"

namespace game {

void RegisterAudioComponents(platform::ComponentRegistry& registry) { registry.Add<MusicController>("MusicController"); }

}  // namespace game
