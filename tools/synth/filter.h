#pragma once
// Tone-shaping filters: gentle one-pole low and high passes, and a resonant two-pole filter for
// vowel-like "wah" sweeps. Each keeps its own state and takes one sample at a time, so the
// cutoff may move every sample.

namespace game::synth {

/// A one-pole low pass (6 dB per octave): smooths a tone above `hz`.
class OnePoleLowPass {
 public:
  /// A filter with its corner at `hz` (clamped below Nyquist).
  explicit OnePoleLowPass(double hz = 20000.0);
  /// Moves the corner to `hz`; the state is kept, so a sweep is smooth.
  void SetCutoff(double hz);
  /// Filters one sample.
  float Process(float x);

 private:
  double coefficient = 1.0;
  double state = 0.0;
};

/// A one-pole high pass (6 dB per octave): removes rumble and DC below `hz`.
class OnePoleHighPass {
 public:
  /// A filter with its corner at `hz` (clamped below Nyquist).
  explicit OnePoleHighPass(double hz = 20.0);
  /// Moves the corner to `hz`; the state is kept.
  void SetCutoff(double hz);
  /// Filters one sample.
  float Process(float x);

 private:
  OnePoleLowPass lowPass;
};

/// What a StateVariableFilter lets through.
enum class FilterMode { LowPass, BandPass, HighPass };

/// A two-pole state-variable filter (12 dB per octave) with resonance; stable for any cutoff
/// below Nyquist and any resonance, even when both change every sample.
class StateVariableFilter {
 public:
  /// A filter of `mode` at `hz`; `resonance` 0 is smooth, towards 1 it rings at the cutoff.
  explicit StateVariableFilter(FilterMode mode = FilterMode::LowPass, double hz = 1000.0, double resonance = 0.0);
  /// Moves the cutoff to `hz` and the resonance to `resonance` (0..0.98); the state is kept.
  void Set(double hz, double resonance);
  /// Filters one sample.
  float Process(float x);

 private:
  FilterMode mode;
  double g = 0.0, k = 2.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
  double ic1 = 0.0, ic2 = 0.0;
};

}  // namespace game::synth
