#include "tools/synth/oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/signal.h"

namespace game::synth {
namespace {

// Residual of a unit step smoothed over one sample either side of the jump; `t` is the phase
// since the jump and `dt` the phase advance per sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The integral of PolyBlep: smooths a sudden change of slope instead of value.
double PolyBlamp(double t, double dt) {
  if (t < dt) {
    t = t / dt - 1.0;
    return -t * t * t / 3.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt + 1.0;
    return t * t * t / 3.0;
  }
  return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

Noise::Noise(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0xD1B54A32D192ED03ull) {}

float Noise::Next() {
  // splitmix64: a full-period counter scrambled into well-mixed bits.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits map exactly onto floats in [-1, 1).
  return static_cast<float>(static_cast<double>(z >> 40) / 8388608.0 - 1.0);
}

Oscillator::Oscillator(Wave shape, double startPhase, double width, std::uint64_t noiseSeed)
    : wave(shape), phase(Wrap(startPhase)), pulseWidth(std::clamp(width, 0.05, 0.95)), noise(noiseSeed) {}

float Oscillator::Next(double hz, double phaseModulation) {
  // Above Nyquist the smoothing windows overlap; such a tone is inaudible anyway.
  const double dt = std::clamp(std::abs(hz) / kSampleRate, 0.0, 0.5);
  const double p = phase;
  double value = 0.0;
  switch (wave) {
    case Wave::Sine: value = std::sin(2.0 * std::numbers::pi * (p + phaseModulation)); break;
    case Wave::Saw: value = 2.0 * p - 1.0 - PolyBlep(p, dt); break;
    case Wave::Square: {
      value = p < pulseWidth ? 1.0 : -1.0;
      value += PolyBlep(p, dt) - PolyBlep(Wrap(p - pulseWidth), dt);
      // A narrow pulse sits off-centre: remove its average so it adds no DC, then scale its
      // longer side back within full scale.
      value -= 2.0 * pulseWidth - 1.0;
      value /= 2.0 * std::max(pulseWidth, 1.0 - pulseWidth);
      break;
    }
    case Wave::Triangle: {
      // Rises through zero at phase 0 like the sine; the slope turns by 8 per cycle at the
      // trough (q = 0) and the peak (q = 0.5).
      const double q = Wrap(p + 0.25);
      value = 1.0 - 4.0 * std::abs(q - 0.5);
      value += 4.0 * dt * (PolyBlamp(q, dt) - PolyBlamp(Wrap(q + 0.5), dt));
      break;
    }
    case Wave::Noise: value = noise.Next(); break;
  }
  phase = Wrap(phase + dt);
  return static_cast<float>(value);
}

}  // namespace game::synth
