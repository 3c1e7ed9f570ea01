/*
 * Measures finished signals without changing them. Both loudness figures start from the same
 * high-passed, squared samples and differ in what they average: the loudest short window or the
 * whole length. Peak, pitch, onset and jump sizes are read from the raw samples.
 */
#include "tools/synth/analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/synth/filter.h"

namespace game::synth {
namespace {

constexpr double kWeightingHz = 100.0;

std::vector<double> WeightedSquares(const Signal& signal) {
  // The filter is built anew for each call, so no state carries over from one signal to the next.
  OnePoleHighPass weighting(kWeightingHz);
  std::vector<double> squares(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const double x = weighting.Process(signal[i]);
    squares[i] = x * x;
  }
  return squares;
}

}  // namespace

double PeakDb(const Signal& signal) {
  float peak = 0.0f;
  for (float x : signal) peak = std::max(peak, std::abs(x));
  return GainToDb(peak);
}

double ShortTermLevelDb(const Signal& signal) {
  const std::vector<double> squares = WeightedSquares(signal);
  const std::size_t window = SecondsToSamples(0.1);
  const std::size_t hop = SecondsToSamples(0.005);
  double loudest = 0.0;
  for (std::size_t begin = 0;; begin += hop) {
    const std::size_t end = std::min(begin + window, squares.size());
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += squares[i];
    // Dividing by the full window even when fewer samples remain supplies the silent padding: a
    // steady 50 ms tone reads about 3 dB below the same tone held for 100 ms.
    loudest = std::max(loudest, sum / static_cast<double>(window));
    // The window that reaches the end is the last; an empty signal stops here on the first pass
    // with a level of zero.
    if (end == squares.size()) break;
  }
  return GainToDb(std::sqrt(loudest));
}

double IntegratedLevelDb(const Signal& signal) {
  if (signal.empty()) return GainToDb(0.0);
  const std::vector<double> squares = WeightedSquares(signal);
  double sum = 0.0;
  for (double s : squares) sum += s;
  return GainToDb(std::sqrt(sum / static_cast<double>(squares.size())));
}

double ZeroCrossingHz(const Signal& signal, std::size_t begin, std::size_t end) {
  end = std::min(end, signal.size());
  // Interpolate each crossing between its two samples, so the estimate is finer than a sample.
  double first = -1.0, last = -1.0;
  std::size_t crossings = 0;
  for (std::size_t i = begin + 1; i < end; ++i) {
    const float a = signal[i - 1], b = signal[i];
    if (a < 0.0f && b >= 0.0f) {
      // Samples 10 and 11 at -0.25 and 0.75 give 10 + 0.25 = 10.25. The strict test on `a` keeps
      // the divisor non-zero.
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (crossings == 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  // Five crossings span four periods, hence the minus one.
  return static_cast<double>(crossings - 1) * kSampleRate / (last - first);
}

double OnsetSeconds(const Signal& signal, double thresholdDb) {
  const double threshold = DbToGain(thresholdDb);
  for (std::size_t i = 0; i < signal.size(); ++i)
    if (std::abs(signal[i]) >= threshold) return static_cast<double>(i) / kSampleRate;
  return -1.0;
}

double StepPercentile(const Signal& signal, double fraction) {
  if (signal.size() < 2) return 0.0;
  std::vector<float> steps(signal.size() - 1);
  for (std::size_t i = 1; i < signal.size(); ++i) steps[i - 1] = std::abs(signal[i] - signal[i - 1]);
  // The index rounds down: 101 samples make 100 steps, and a fraction of 0.95 picks index 94 of 0
  // to 99.
  const std::size_t k =
      static_cast<std::size_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(steps.size() - 1));
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(k), steps.end());
  return steps[k];
}

}  // namespace game::synth
