#include "tools/synth/clip.h"

namespace game::synth {

Signal RenderClip(const ClipRecipe& recipe) {
  constexpr double kRumbleHz = 20.0;
  if (recipe.IsLoop()) {
    const std::size_t period = recipe.arrangement.tempo.BeatToSample(recipe.loopBeats);
    Signal signal = RenderArrangement(recipe.arrangement, period + SecondsToSamples(recipe.tailSeconds));
    HighPass(signal, kRumbleHz);
    FoldLoop(signal, period);
    Master(signal, recipe.master, true);
    return signal;
  }
  Signal signal = RenderArrangement(recipe.arrangement, SecondsToSamples(recipe.seconds));
  HighPass(signal, kRumbleHz);
  FadeOut(signal, recipe.fadeOutSeconds);
  Master(signal, recipe.master, false);
  return signal;
}

}  // namespace game::synth
