#pragma once
// The last steps before a clip is written: folding a loop's tail onto its start, fading a
// one-shot's end, and bringing the result to its loudness target under the peak ceiling.

#include <cstddef>

#include "tools/synth/limiter.h"
#include "tools/synth/signal.h"

namespace game::synth {

/// Which loudness measure a clip is mastered by.
enum class Loudness {
  ShortTerm,   ///< the loudest 100 ms (effects)
  Integrated,  ///< the whole clip (music)
};

/// A clip's loudness target and ceiling.
struct MasterSettings {
  Loudness measure = Loudness::ShortTerm;  ///< how the target is read
  double targetDb = -18.0;                 ///< the level the measure should read, dBFS
  LimiterSettings limiter;                 ///< the ceiling and how it is held
};

/// Folds everything past `period` samples back onto the start (adding it there) and cuts the
/// signal to `period`: the tails of the last bars then ring on into the first ones, exactly as
/// they do when the loop plays again.
void FoldLoop(Signal& signal, std::size_t period);

/// Removes DC and sub-audible rumble below `hz` with a one-pole high pass.
void HighPass(Signal& signal, double hz);

/// Fades the last `seconds` of `signal` out along a half cosine, so it ends in silence.
void FadeOut(Signal& signal, double seconds);

/// Scales `signal` until its loudness reads the target after limiting, then limits it; `loop`
/// treats it as one period of an endless loop. Returns the loudness reached, dBFS.
double Master(Signal& signal, const MasterSettings& settings, bool loop);

}  // namespace game::synth
