/*
 * Renders a recipe as a loop or a one-shot, mastering last in both cases so that loudness is set
 * after folding or fading, then encodes the samples as file bytes.
 */
#include "tools/synth/clip.h"

#include "tools/synth/ogg.h"
#include "tools/synth/wav.h"

namespace game::synth {

Signal RenderClip(const ClipRecipe& recipe) {
  constexpr double kRumbleHz = 20.0;
  if (recipe.IsLoop()) {
    const std::size_t period = recipe.arrangement.tempo.BeatToSample(recipe.loopBeats);
    Signal signal = RenderArrangement(recipe.arrangement, period + SecondsToSamples(recipe.tailSeconds));
    // Filter before folding: run on the folded loop, the filter would start from rest at the seam.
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

std::vector<std::uint8_t> EncodeClip(const ClipRecipe& recipe, const Signal& signal) {
  if (recipe.format == FileFormat::Wav) return EncodeWav(signal);
  // The stream's serial number comes from the clip's path, so a render always gives the same bytes.
  std::uint32_t serial = 2166136261u;
  // FNV-1a hash, wrapping at 32 bits; the cast gives the same serial whether `char` is signed or
  // not.
  for (char c : recipe.path) serial = (serial ^ static_cast<unsigned char>(c)) * 16777619u;
  return EncodeOggVorbis(signal, recipe.quality, serial, recipe.path);
}

}  // namespace game::synth
