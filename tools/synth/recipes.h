#pragma once
// The game's clips, each written as data: which instruments play which notes, and how loud
// the finished file sits.

#include <string_view>
#include <vector>

#include "tools/synth/clip.h"

namespace game::synth {

/// Effects are mastered so their loudest 100 ms all read this (dBFS), so no cue jumps out.
inline constexpr double kEffectLevelDb = -18.0;
/// The in-game music sits this far (dB) under the effects.
inline constexpr double kMusicHeadroomDb = 9.0;
/// The audio manager plays its track at a fixed 0.2 of full volume (about -14 dB), so that
/// track is mastered this much (dB) hotter to land at the same level as the game's own music.
inline constexpr double kManagerTrackBoostDb = 14.0;

/// The one-shot effects: drag, button, collide, win, lose, the two end-panel cues and the tap.
std::vector<ClipRecipe> EffectClips();

/// The looping tracks: the game's background music and the audio manager's calmer track.
std::vector<ClipRecipe> MusicClips();

/// Every clip the game ships, effects first, in a fixed order.
std::vector<ClipRecipe> GameClips();

/// The clip at `path` ("Game/win"), or nullptr; the pointer is into `clips`.
const ClipRecipe* FindClip(const std::vector<ClipRecipe>& clips, std::string_view path);

}  // namespace game::synth
