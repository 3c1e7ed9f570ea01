#pragma once
// The final safety stage of every clip: a look-ahead peak limiter that holds a hard ceiling
// without the crunch of clipping.

#include "tools/synth/signal.h"

namespace game::synth {

/// How the limiter reacts.
struct LimiterSettings {
  double ceilingDb = -1.5;          ///< no output sample rises above this, dBFS
  double lookaheadSeconds = 0.004;  ///< the gain starts falling this long before a peak
  double releaseSeconds = 0.08;     ///< time constant of the gain's recovery after a peak
};

/// Turns `signal` down in place wherever it would pass the ceiling, ramping the gain over the
/// look-ahead so a peak never clicks; quiet passages are left untouched. With `loop` set the
/// signal is treated as one period of an endless loop, so the gain is continuous across the
/// seam between the last sample and the first.
void Limit(Signal& signal, const LimiterSettings& settings, bool loop = false);

}  // namespace game::synth
