/*
 * Finishing steps that each rewrite a signal in place. Folding, filtering and fading are single
 * passes, while mastering repeats gain, limiting and measuring until the loudness settles on its
 * target.
 */
#include "tools/synth/master.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "tools/synth/analysis.h"
#include "tools/synth/filter.h"

namespace game::synth {
namespace {

double Measure(const Signal& signal, Loudness measure) {
  return measure == Loudness::ShortTerm ? ShortTermLevelDb(signal) : IntegratedLevelDb(signal);
}

}  // namespace

void FoldLoop(Signal& signal, std::size_t period) {
  if (period == 0 || signal.size() <= period) {
    signal.resize(period, 0.0f);
    return;
  }
  // The modulo lets a tail longer than one period wrap repeatedly: with a period of 100, sample
  // 250 is added to sample 50.
  for (std::size_t i = period; i < signal.size(); ++i) signal[i % period] += signal[i];
  signal.resize(period);
}

void HighPass(Signal& signal, double hz) {
  OnePoleHighPass filter(hz);
  for (float& x : signal) x = filter.Process(x);
}

void FadeOut(Signal& signal, double seconds) {
  const std::size_t length = std::min(SecondsToSamples(seconds), signal.size());
  const std::size_t from = signal.size() - length;
  for (std::size_t i = 0; i < length; ++i) {
    // Reaches exactly zero on the last sample.
    const double u = static_cast<double>(i + 1) / static_cast<double>(length);
    signal[from + i] *= static_cast<float>(0.5 * (1.0 + std::cos(std::numbers::pi * u)));
  }
}

double Master(Signal& signal, const MasterSettings& settings, bool loop) {
  // A practically silent signal is returned unchanged, since reaching the target would take an
  // enormous gain.
  if (Measure(signal, settings.measure) <= -150.0) return Measure(signal, settings.measure);
  // The limiter takes a little off the loudness, so converge on the target in a few rounds.
  double gainDb = settings.targetDb - Measure(signal, settings.measure);
  Signal trial;
  for (int round = 0; round < 8; ++round) {
    // Each round starts again from the untouched signal, so limiting never stacks. For a target of
    // -18 and a reading of -30 the gain is 12 dB; if the limited trial reads -18.5, the next round
    // uses 12.5 dB.
    trial = signal;
    const float gain = static_cast<float>(DbToGain(gainDb));
    for (float& x : trial) x *= gain;
    Limit(trial, settings.limiter, loop);
    const double miss = settings.targetDb - Measure(trial, settings.measure);
    if (std::abs(miss) < 0.02) break;
    gainDb += miss;
  }
  // If no round comes within 0.02 dB, the eighth trial is kept, and the returned level shows what
  // was reached.
  signal = std::move(trial);
  return Measure(signal, settings.measure);
}

}  // namespace game::synth
