#pragma once
// Registration of the sound components, so scenes and prefabs can name them.

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Registers MusicController, AudioManager and ButtonAudio.
void RegisterAudioComponents(platform::ComponentRegistry& registry);

}  // namespace game
