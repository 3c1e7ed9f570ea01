/*
 * Joins effect and music recipes into one list, searchable by path.
 */
#include "tools/synth/recipes.h"

namespace game::synth {

std::vector<ClipRecipe> GameClips() {
  std::vector<ClipRecipe> clips = EffectClips();
  // The temporary list lives until the loop ends, so its recipes can be moved out.
  for (ClipRecipe& music : MusicClips()) clips.push_back(std::move(music));
  return clips;
}

const ClipRecipe* FindClip(const std::vector<ClipRecipe>& clips, std::string_view path) {
  // The first match wins if paths repeat.
  for (const ClipRecipe& clip : clips)
    if (clip.path == path) return &clip;
  return nullptr;
}

}  // namespace game::synth
