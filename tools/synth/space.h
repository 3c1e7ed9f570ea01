#pragma once
// Room and echo effects that give dry synthesised tones a place to sound in. Both return only
// the wet signal, so the mixer decides how much of it each track sends.

#include <cstddef>
#include <vector>

#include "tools/synth/filter.h"

namespace game::synth {

/// A feedback delay whose repeats grow darker and quieter, like a slap-back off a far wall.
class Echo {
 public:
  /// Repeats every `seconds`, each `feedback` (0..0.95) times the last, with the repeats' treble
  /// rolled off above `toneHz`.
  Echo(double seconds, double feedback, double toneHz = 5000.0);
  /// The echo of everything fed in so far, one sample later in the stream.
  float Process(float x);

 private:
  std::vector<float> line;
  std::size_t position = 0;
  double feedback;
  OnePoleLowPass tone;
};

/// A small, smooth room reverb: parallel damped combs into series all-passes.
class Reverb {
 public:
  /// A room whose tail lasts longer as `size` (0..1) grows and darkens as `damping` (0..1) grows.
  explicit Reverb(double size = 0.6, double damping = 0.4);
  /// The room's response to everything fed in so far.
  float Process(float x);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t position = 0;
    float memory = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t position = 0;
  };
  std::vector<Comb> combs;
  std::vector<AllPass> allPasses;
  float feedback;
  float damping;
};

}  // namespace game::synth
