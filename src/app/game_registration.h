#pragma once
// Everything the game is made of, installed into a fresh engine: the engine's component types,
// each subsystem's own, the tags, layers and sorting layers content uses, the scenes, and the
// hooks through which the shared bases reach the subsystems above them. This is the one place
// that knows every module.

namespace platform {
class Engine;
}

namespace game {

/// Registers component types, project settings, scenes and the bases' hooks with `engine`.
void InstallGame(platform::Engine& engine);

}  // namespace game
