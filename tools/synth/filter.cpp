#include "tools/synth/filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/signal.h"

namespace game::synth {
namespace {

double ClampCutoff(double hz) { return std::clamp(hz, 1.0, 0.49 * kSampleRate); }

}  // namespace

OnePoleLowPass::OnePoleLowPass(double hz) { SetCutoff(hz); }

void OnePoleLowPass::SetCutoff(double hz) {
  // Matched to the analogue RC filter's pole, so the corner lands where it is asked.
  coefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * ClampCutoff(hz) / kSampleRate);
}

float OnePoleLowPass::Process(float x) {
  state += coefficient * (x - state);
  return static_cast<float>(state);
}

OnePoleHighPass::OnePoleHighPass(double hz) : lowPass(hz) {}

void OnePoleHighPass::SetCutoff(double hz) { lowPass.SetCutoff(hz); }

float OnePoleHighPass::Process(float x) { return x - lowPass.Process(x); }

StateVariableFilter::StateVariableFilter(FilterMode filterMode, double hz, double q) : mode(filterMode) { Set(hz, q); }

void StateVariableFilter::Set(double hz, double resonance) {
  // Trapezoidal integrators with a pre-warped cutoff: the corner is exact and the filter
  // cannot blow up when swept.
  g = std::tan(std::numbers::pi * ClampCutoff(hz) / kSampleRate);
  k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
  a1 = 1.0 / (1.0 + g * (g + k));
  a2 = g * a1;
  a3 = g * a2;
}

float StateVariableFilter::Process(float x) {
  const double v3 = x - ic2;
  const double v1 = a1 * ic1 + a2 * v3;
  const double v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2.0 * v1 - ic1;
  ic2 = 2.0 * v2 - ic2;
  switch (mode) {
    case FilterMode::LowPass: return static_cast<float>(v2);
    case FilterMode::BandPass: return static_cast<float>(v1);
    case FilterMode::HighPass: return static_cast<float>(x - k * v1 - v2);
  }
  return static_cast<float>(v2);
}

}  // namespace game::synth
