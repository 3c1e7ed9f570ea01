#pragma once
// The objects kept for the whole run, made by whichever scene opens first.

namespace game {

/// Creates the objects kept for the whole run (the player record, the sound player, the
/// resolution check, the advertising and analytics components) unless they exist already.
void CreatePersistentObjects();

}  // namespace game
