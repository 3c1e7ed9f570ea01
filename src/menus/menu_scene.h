#pragma once
// The menu scene "Taptoplay": for now a title, the level reached and a play button.

namespace game {

inline constexpr const char* kMenuScene = "Taptoplay";

/// Registers the scene's builder with the current engine.
void RegisterMenuScene();

}  // namespace game
