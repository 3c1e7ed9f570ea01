#pragma once
// The scene "GamePlay": the gameplay screen (camera, interface, joystick, hint path) built from
// its prefab; the screen then loads the level the player record points to.

namespace game {

/// The gameplay scene's name.
inline constexpr const char* kGamePlayScene = "GamePlay";

/// Registers the scene's builder with the current engine.
void RegisterGameplayScene();

}  // namespace game
