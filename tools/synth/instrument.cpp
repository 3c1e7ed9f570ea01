/*
 * Turns one note of a patch into samples in a single pass. For each sample it derives a pitch from
 * glide and vibrato, feeds that to the modulator and the summed partials, filters the mix, and
 * then applies the loudness envelope. Oscillators and filters are created per call, so notes share
 * no state.
 */
#include "tools/synth/instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::synth {

Signal RenderNote(const Patch& patch, const NoteEvent& note, std::uint64_t seed) {
  // One sample past the release's end, so every note closes on an exact zero.
  const double length = std::max(patch.envelope.Length(note.gate), 0.0);
  Signal out(static_cast<std::size_t>(std::ceil(length * kSampleRate)) + 1, 0.0f);

  // Both vectors run parallel to patch.partials and are indexed by the same i below. Adding i to
  // the scaled seed gives each partial its own seed within the note.
  std::vector<Oscillator> oscillators;
  std::vector<double> ratios;
  oscillators.reserve(patch.partials.size());
  for (std::size_t i = 0; i < patch.partials.size(); ++i) {
    const Partial& p = patch.partials[i];
    oscillators.emplace_back(p.wave, p.phase, p.pulseWidth, seed * 7919u + i);
    // Cents become semitones here, so 50 cents is 0.5 semitones on top of the partial's ratio.
    ratios.push_back(p.ratio * SemitonesToRatio(p.detuneCents / 100.0));
  }
  Oscillator modulator(Wave::Sine);

  OnePoleLowPass lowPass;
  OnePoleHighPass highPass;
  StateVariableFilter resonant(patch.filter.kind == FilterSettings::Kind::BandPass ? FilterMode::BandPass
                                                                                   : FilterMode::LowPass);

  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    double semitones = patch.glide.Offset(t);
    // With 50 cents of vibrato, 0.05 s past the delay the depth is 0.5 * 50 / 100 = 0.25
    // semitones.
    if (patch.vibratoCents > 0.0 && t > patch.vibratoDelay) {
      // The wobble fades in over a tenth of a second, as a singer's or player's would.
      const double depth = std::min(1.0, (t - patch.vibratoDelay) / 0.1) * patch.vibratoCents / 100.0;
      semitones += depth * std::sin(2.0 * std::numbers::pi * patch.vibratoHz * (t - patch.vibratoDelay));
    }
    const double hz = semitones == 0.0 ? note.hz : note.hz * SemitonesToRatio(semitones);

    double fm = 0.0;
    if (patch.fmRatio > 0.0 && patch.fmIndex > 0.0) {
      // The floor on fmDecay keeps a zero setting from dividing by zero.
      const double index = patch.fmIndex * std::exp(-t / std::max(patch.fmDecay, 1e-4));
      fm = index * modulator.Next(hz * patch.fmRatio);
    }

    double sum = 0.0;
    for (std::size_t i = 0; i < oscillators.size(); ++i)
      sum += patch.partials[i].gain * oscillators[i].Next(hz * ratios[i], fm);

    float x = static_cast<float>(sum);
    const FilterSettings& f = patch.filter;
    if (f.kind != FilterSettings::Kind::None) {
      const double opening = f.envelopeOctaves == 0.0 ? 0.0 : f.envelopeOctaves * f.envelope.Level(t, note.gate);
      // Octaves double the cutoff: 800 Hz with a 2 octave sweep at envelope level 0.5 gives 1600
      // Hz.
      const double cutoff = f.cutoffHz * (opening == 0.0 ? 1.0 : std::exp2(opening));
      switch (f.kind) {
        case FilterSettings::Kind::LowPass:
          lowPass.SetCutoff(cutoff);
          x = lowPass.Process(x);
          break;
        case FilterSettings::Kind::HighPass:
          highPass.SetCutoff(cutoff);
          x = highPass.Process(x);
          break;
        case FilterSettings::Kind::ResonantLowPass:
        case FilterSettings::Kind::BandPass:
          resonant.Set(cutoff, f.resonance);
          x = resonant.Process(x);
          break;
        case FilterSettings::Kind::None: break;
      }
    }
    // Loudness is applied after the filter, so any filter ringing fades with the note too.
    out[n] = x * static_cast<float>(patch.envelope.Level(t, note.gate)) * patch.gain * note.velocity;
  }
  return out;
}

}  // namespace game::synth
