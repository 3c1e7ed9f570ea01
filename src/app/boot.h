#pragma once
// The seam between the app shell and the game: one function that installs the game's modules
// (component types, scenes, prefabs) into a fresh engine and loads the first scene.

#include <string>

namespace platform {
class Engine;
}

namespace game {

struct BootOptions {
  /// The first scene; empty for the game's own first scene.
  std::string scene;
  /// The level to start at, 1 being the first; 0 leaves it to the saved progress.
  int level = 0;
};

/// Registers what the game is made of with `engine` and loads the first scene at once; false
/// with a one-line reason in `error` when that scene does not exist.
bool Boot(platform::Engine& engine, const BootOptions& options, std::string* error);

}  // namespace game
