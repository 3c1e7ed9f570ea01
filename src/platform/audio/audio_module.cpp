/*
 * Binds the AudioSource type to the name by which component data asks for it.
 */
#include "platform/audio/audio_module.h"

#include "platform/audio/audio_source.h"
#include "platform/core/component_registry.h"

namespace platform {

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Add<AudioSource>("AudioSource"); }

}  // namespace platform
