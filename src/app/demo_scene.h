#pragma once
// A small scene that shows the drawing layer at work until the game's own scenes take over:
// a room with shapes, a hand sprite on a rope that follows the pointer, and texts.

namespace game {

/// The scene's name.
inline constexpr const char* kDemoScene = "Demo";

/// Registers the scene "Demo" with the current engine; `level` above 0 is shown in its
/// subtitle.
void RegisterDemoScene(int level);

}  // namespace game
