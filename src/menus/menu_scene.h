#pragma once
// The logo scene "Loading", where a run starts, and the menu scene "Taptoplay".

namespace game {

inline constexpr const char* kMenuScene = "Taptoplay";
inline constexpr const char* kLogoScene = "Loading";

/// Registers the builders of the logo and menu scenes with the current engine.
void RegisterMenuScene();

}  // namespace game
