#pragma once
// A clip of the game as a recipe: the arrangement that plays it, how long it is, whether it
// loops, the loudness it is mastered to and the file format it is stored in.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/master.h"
#include "tools/synth/mixer.h"
#include "tools/synth/signal.h"

namespace game::synth {

/// How a clip is stored: plain PCM for short cues, compressed where it saves real space.
enum class FileFormat {
  Wav,        ///< 16-bit PCM
  OggVorbis,  ///< Ogg Vorbis at the recipe's quality
};

/// Everything needed to render one clip file.
struct ClipRecipe {
  std::string path;                     ///< file path under the sounds folder, without extension: "Game/drag"
  std::string description;              ///< what the player hears, for the listing
  Arrangement arrangement;              ///< the music or effect itself
  double seconds = 1.0;                 ///< a one-shot's whole length, tail included
  double loopBeats = 0.0;               ///< above 0 the clip is a seamless loop of this many beats
  double tailSeconds = 4.0;             ///< how long a loop's last notes and room ring on into its start
  double fadeOutSeconds = 0.05;         ///< a one-shot's closing fade, so it ends in silence
  MasterSettings master;                ///< loudness target and ceiling
  FileFormat format = FileFormat::Wav;  ///< how the file is stored
  double quality = 0.4;                 ///< Vorbis quality (-0.1..1) when compressed

  /// True when the clip is meant to repeat without a seam.
  bool IsLoop() const { return loopBeats > 0.0; }
  /// The file's extension, with its dot: ".wav" or ".ogg".
  const char* Extension() const { return format == FileFormat::OggVorbis ? ".ogg" : ".wav"; }
  /// The file's path under the sounds folder: "Game/drag.wav".
  std::string FileName() const { return path + Extension(); }
};

/// Renders `recipe` to its final samples: mixed, cleaned of DC, folded into a loop or faded
/// out, and mastered to its loudness under the ceiling.
Signal RenderClip(const ClipRecipe& recipe);

/// The bytes of `recipe`'s file holding `signal` (its render), in the recipe's format.
std::vector<std::uint8_t> EncodeClip(const ClipRecipe& recipe, const Signal& signal);

}  // namespace game::synth
