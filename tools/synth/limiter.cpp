#include "tools/synth/limiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <vector>

namespace game::synth {

void Limit(Signal& signal, const LimiterSettings& settings, bool loop) {
  const std::size_t n = signal.size();
  if (n == 0) return;
  const double ceiling = DbToGain(settings.ceilingDb);
  const std::size_t window = std::clamp<std::size_t>(SecondsToSamples(settings.lookaheadSeconds), 1, n);

  // The gain each sample needs on its own; outside a one-shot clip there is only silence.
  const auto needed = [&](std::ptrdiff_t i) -> double {
    if (!loop && (i < 0 || i >= static_cast<std::ptrdiff_t>(n))) return 1.0;
    const std::size_t k = static_cast<std::size_t>(((i % static_cast<std::ptrdiff_t>(n)) + n) % n);
    const double a = std::abs(signal[k]);
    return a > ceiling ? ceiling / a : 1.0;
  };

  // A sample's gain is the average of `window` look-ahead minima that each cover it, so it is
  // never above what that sample needs. In a loop the minima and the release run over two
  // laps, and the second lap's values are used: they have settled into the loop's own state.
  const std::ptrdiff_t laps = loop ? 2 : 1;
  const std::ptrdiff_t total = laps * static_cast<std::ptrdiff_t>(n);
  const std::ptrdiff_t first = loop ? 0 : -static_cast<std::ptrdiff_t>(window) + 1;
  const double recovery = std::exp(-1.0 / (std::max(settings.releaseSeconds, 1e-4) * kSampleRate));

  // Sliding minimum of needed(j .. j + window - 1) for every j from `first`, via a monotonic queue.
  std::vector<double> held(static_cast<std::size_t>(total - first));
  std::deque<std::ptrdiff_t> queue;
  std::ptrdiff_t next = first;
  double released = 1.0;
  for (std::ptrdiff_t j = first; j < total; ++j) {
    const std::ptrdiff_t end = j + static_cast<std::ptrdiff_t>(window);
    for (; next < end; ++next) {
      const double g = needed(next);
      while (!queue.empty() && needed(queue.back()) >= g) queue.pop_back();
      queue.push_back(next);
    }
    while (queue.front() < j) queue.pop_front();
    // Recover towards unity slowly, but never hold more gain than the window allows.
    released = std::min(needed(queue.front()), 1.0 - (1.0 - released) * recovery);
    held[static_cast<std::size_t>(j - first)] = released;
  }

  // Box average of the last `window` held gains, applied sample by sample.
  const std::ptrdiff_t start = loop ? static_cast<std::ptrdiff_t>(n) : 0;
  double sum = 0.0;
  for (std::ptrdiff_t j = start - static_cast<std::ptrdiff_t>(window) + 1; j <= start; ++j)
    sum += held[static_cast<std::size_t>(j - first)];
  for (std::size_t i = 0; i < n; ++i) {
    const std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(i);
    if (i > 0) {
      sum += held[static_cast<std::size_t>(at - first)];
      sum -= held[static_cast<std::size_t>(at - static_cast<std::ptrdiff_t>(window) - first)];
    }
    signal[i] = static_cast<float>(signal[i] * (sum / static_cast<double>(window)));
  }
}

}  // namespace game::synth
