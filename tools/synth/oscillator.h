#pragma once
// Band-limited oscillators and seeded noise: the raw tones every instrument is built from.

#include <cstdint>

namespace game::synth {

/// The shape of one oscillator's cycle.
enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// Deterministic white noise, uniform in [-1, 1): the same seed always yields the same stream.
class Noise {
 public:
  /// Starts the stream for `seed` (every value, zero included, is a valid seed).
  explicit Noise(std::uint64_t seed);
  /// The next sample of the stream.
  float Next();

 private:
  std::uint64_t state;
};

/// A phase-accumulating oscillator whose square, saw and triangle have their corners smoothed
/// (polyBLEP / polyBLAMP) so high notes and fast slides do not alias into hiss.
class Oscillator {
 public:
  /// An oscillator of `wave` starting at `phase` (cycles, [0, 1)); `pulseWidth` is the
  /// square's high fraction of the cycle; `noiseSeed` seeds the Noise wave.
  explicit Oscillator(Wave wave, double phase = 0.0, double pulseWidth = 0.5, std::uint64_t noiseSeed = 1);
  /// The next sample at `hz` (may change every sample), in [-1, 1]; `phaseModulation` (cycles)
  /// shifts a sine's phase for frequency modulation and is ignored by the other waves.
  float Next(double hz, double phaseModulation = 0.0);

 private:
  Wave wave;
  double phase;
  double pulseWidth;
  Noise noise;
};

}  // namespace game::synth
