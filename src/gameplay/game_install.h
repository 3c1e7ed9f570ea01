#pragma once
// Everything the game is made of, installed into a fresh engine: the engine's component types,
// the game's own, the tags, layers and sorting layers content uses, the scenes, and the objects
// that live for the whole run.

namespace platform {
class Engine;
}

namespace game {

/// Registers component types, project settings and scenes with `engine`.
void InstallGame(platform::Engine& engine);
/// Creates the objects kept for the whole run (the player record, the sound player, the
/// resolution check, the advertising and analytics components) unless they exist already.
void CreatePersistentObjects();

}  // namespace game
