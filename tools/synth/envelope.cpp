#include "tools/synth/envelope.h"

#include <algorithm>
#include <cmath>

namespace game::synth {
namespace {

// A falling curve from 1 at u = 0 to exactly 0 at u = 1, steep at first like an exponential.
double Fall(double u) {
  constexpr double k = 4.0;
  const double floor = std::exp(-k);
  return (std::exp(-k * std::clamp(u, 0.0, 1.0)) - floor) / (1.0 - floor);
}

}  // namespace

double Adsr::Level(double seconds, double gate) const {
  if (seconds < 0.0) return 0.0;
  gate = std::max(gate, 0.0);
  const auto held = [this](double t) {
    if (t < attack) return t / attack;
    const double d = t - attack;
    if (d < decay) return sustain + (1.0 - sustain) * Fall(d / decay);
    return sustain;
  };
  if (seconds < gate) return held(seconds);
  // Released: fall from wherever the note had got to, so a short note never jumps.
  const double from = held(gate);
  const double r = seconds - gate;
  if (r >= release) return 0.0;
  return from * Fall(r / release);
}

double Glide::Offset(double t) const {
  if (fromSemitones == 0.0 || seconds <= 0.0 || t >= seconds) return 0.0;
  const double u = std::max(t, 0.0) / seconds;
  return fromSemitones * std::pow(1.0 - u, curve);
}

}  // namespace game::synth
