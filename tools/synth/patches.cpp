#include "tools/synth/patches.h"

namespace game::synth::patches {

using Kind = FilterSettings::Kind;

// Envelopes below are written {attack, decay, sustain, release}, times in seconds.

Patch MusicBox() {
  Patch p;
  p.partials = {Partial(Wave::Sine), Partial(Wave::Sine, 3.0, 0.12f)};
  p.envelope = {0.002, 1.2, 0.0, 0.6};
  // A harmonic modulator that dies away fast: the glassy "tink" of the strike.
  p.fmRatio = 4.0;
  p.fmIndex = 0.35;
  p.fmDecay = 0.12;
  p.gain = 0.8f;
  return p;
}

Patch Marimba() {
  Patch p;
  // A marimba bar's strongest overtone sits two octaves up.
  p.partials = {Partial(Wave::Sine), Partial(Wave::Sine, 4.0, 0.25f), Partial(Wave::Triangle, 1.0, 0.2f)};
  p.envelope = {0.002, 0.45, 0.0, 0.15};
  p.fmRatio = 1.0;
  p.fmIndex = 0.12;
  p.fmDecay = 0.05;
  p.gain = 0.9f;
  return p;
}

Patch ElectricPiano() {
  Patch p;
  p.partials = {Partial(Wave::Sine), Partial(Wave::Sine, 2.0, 0.15f).Detune(3.0)};
  p.envelope = {0.004, 1.5, 0.25, 0.45};
  p.fmRatio = 1.0;
  p.fmIndex = 0.22;
  p.fmDecay = 0.5;
  p.gain = 0.7f;
  return p;
}

Patch Bass() {
  Patch p;
  p.partials = {Partial(Wave::Triangle, 1.0, 0.8f), Partial(Wave::Sine, 1.0, 0.6f), Partial(Wave::Square, 1.0, 0.12f)};
  p.envelope = {0.004, 0.3, 0.55, 0.07};
  // A short bright "pluck" on the front, then round.
  p.filter = FilterSettings(Kind::LowPass, 500.0).Sweep(1.2, {0.002, 0.12, 0.0, 0.05});
  return p;
}

Patch Stab() {
  Patch p;
  p.partials = {Partial(Wave::Square, 1.0, 0.6f).Width(0.3), Partial(Wave::Square, 1.0, 0.4f).Width(0.3).Detune(9.0)};
  p.envelope = {0.003, 0.16, 0.0, 0.05};
  p.filter = FilterSettings(Kind::ResonantLowPass, 900.0, 0.2).Sweep(1.5, {0.002, 0.1, 0.0, 0.05});
  p.gain = 0.5f;
  return p;
}

Patch Pad() {
  Patch p;
  // Two saws a few cents apart beat slowly against each other, the sound of an ensemble.
  p.partials = {Partial(Wave::Saw, 1.0, 0.5f).Detune(-8.0), Partial(Wave::Saw, 1.0, 0.5f).Detune(8.0).StartAt(0.37),
                Partial(Wave::Triangle, 0.5, 0.4f)};
  p.envelope = {0.5, 0.8, 0.75, 0.8};
  p.filter = FilterSettings(Kind::LowPass, 1100.0);
  p.gain = 0.35f;
  return p;
}

Patch Brass() {
  Patch p;
  p.partials = {Partial(Wave::Saw, 1.0, 0.6f), Partial(Wave::Saw, 1.0, 0.4f).Detune(6.0).StartAt(0.5),
                Partial(Wave::Square, 0.5, 0.15f)};
  p.envelope = {0.012, 0.15, 0.75, 0.14};
  p.vibratoHz = 5.5;
  p.vibratoCents = 10.0;
  p.vibratoDelay = 0.2;
  // Brass brightens as it is blown harder: the filter opens with the attack and stays part-open.
  p.filter = FilterSettings(Kind::ResonantLowPass, 900.0, 0.15).Sweep(1.6, {0.03, 0.3, 0.45, 0.1});
  p.gain = 0.6f;
  return p;
}

Patch Whistle() {
  Patch p;
  p.partials = {Partial(Wave::Sine), Partial(Wave::Triangle, 1.0, 0.25f), Partial(Wave::Noise, 1.0, 0.03f)};
  p.envelope = {0.04, 0.2, 0.8, 0.15};
  p.vibratoHz = 5.2;
  p.vibratoCents = 14.0;
  p.vibratoDelay = 0.18;
  p.filter = FilterSettings(Kind::LowPass, 3500.0);
  p.gain = 0.55f;
  return p;
}

Patch Kick() {
  Patch p;
  p.partials = {Partial(Wave::Sine)};
  p.envelope = {0.001, 0.28, 0.0, 0.04};
  p.glide = {30.0, 0.07, 3.0};
  p.gain = 0.9f;
  return p;
}

Patch Snare() {
  Patch p;
  p.partials = {Partial(Wave::Noise, 1.0, 0.8f), Partial(Wave::Triangle, 1.0, 0.45f)};
  p.envelope = {0.001, 0.16, 0.0, 0.04};
  p.glide = {5.0, 0.03, 1.0};
  p.filter = FilterSettings(Kind::HighPass, 700.0);
  p.gain = 0.45f;
  return p;
}

Patch HiHat() {
  Patch p;
  p.partials = {Partial(Wave::Noise)};
  p.envelope = {0.0005, 0.045, 0.0, 0.02};
  p.filter = FilterSettings(Kind::HighPass, 7000.0);
  p.gain = 0.3f;
  return p;
}

Patch Shaker() {
  Patch p;
  p.partials = {Partial(Wave::Noise)};
  p.envelope = {0.012, 0.06, 0.0, 0.03};
  p.filter = FilterSettings(Kind::BandPass, 6000.0, 0.3);
  p.gain = 0.35f;
  return p;
}

Patch Tom() {
  Patch p;
  p.partials = {Partial(Wave::Sine), Partial(Wave::Triangle, 1.5, 0.15f)};
  p.envelope = {0.001, 0.3, 0.0, 0.06};
  p.glide = {5.0, 0.06, 2.0};
  p.filter = FilterSettings(Kind::LowPass, 2500.0);
  p.gain = 0.8f;
  return p;
}

Patch Rim() {
  Patch p;
  // The same inharmonic second mode as the wooden tap, with a little noise for the stick.
  p.partials = {Partial(Wave::Triangle), Partial(Wave::Sine, 2.76, 0.3f), Partial(Wave::Noise, 1.0, 0.25f)};
  p.envelope = {0.0005, 0.04, 0.0, 0.02};
  p.filter = FilterSettings(Kind::BandPass, 1800.0, 0.3);
  p.gain = 0.5f;
  return p;
}

}  // namespace game::synth::patches
