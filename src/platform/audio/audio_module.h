#pragma once
// Registers the audio components with the component registry, so prefab data can build them.

namespace platform {

class ComponentRegistry;

/// Adds "AudioSource".
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace platform
