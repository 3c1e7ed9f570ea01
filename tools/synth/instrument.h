#pragma once
// Instruments as data: a Patch says how one note sounds (oscillators, envelopes, slide,
// vibrato, filter), and RenderNote turns a patch and a pitch into samples.

#include <cstdint>
#include <vector>

#include "tools/synth/envelope.h"
#include "tools/synth/filter.h"
#include "tools/synth/oscillator.h"
#include "tools/synth/signal.h"

namespace game::synth {

/// One oscillator of a patch, tuned relative to the note.
struct Partial {
  Wave wave = Wave::Sine;    ///< the cycle's shape
  double ratio = 1.0;        ///< frequency as a multiple of the note's (ignored by noise)
  float gain = 1.0f;         ///< linear level in the patch's mix
  double detuneCents = 0.0;  ///< fine offset, for chorus-like beating between partials
  double pulseWidth = 0.5;   ///< a square's high fraction of the cycle
  double phase = 0.0;        ///< starting phase in cycles

  /// A `wave` at `ratio` times the note's frequency, at linear `gain`.
  Partial(Wave shape = Wave::Sine, double multiple = 1.0, float level = 1.0f)
      : wave(shape), ratio(multiple), gain(level) {}
  /// Detunes by `cents`; returns this partial for chaining.
  Partial& Detune(double cents) {
    detuneCents = cents;
    return *this;
  }
  /// Sets a square's high fraction of the cycle; returns this partial for chaining.
  Partial& Width(double fraction) {
    pulseWidth = fraction;
    return *this;
  }
  /// Starts at `cycles` into the wave; returns this partial for chaining.
  Partial& StartAt(double cycles) {
    phase = cycles;
    return *this;
  }
};

/// The filter stage of a patch; its cutoff can follow an envelope of its own.
struct FilterSettings {
  /// One-pole low or high pass (gentle), or the resonant two-pole low or band pass.
  enum class Kind { None, LowPass, HighPass, ResonantLowPass, BandPass };
  Kind kind = Kind::None;               ///< None lets the tone through untouched
  double cutoffHz = 20000.0;            ///< corner at rest
  double resonance = 0.0;               ///< 0..0.98, resonant kinds only
  double envelopeOctaves = 0.0;         ///< how far the envelope opens the cutoff at its peak
  Adsr envelope{0.005, 0.2, 0.0, 0.1};  ///< shape of the opening over each note

  /// A filter of `kind` with its corner at `hz`; `resonance` applies to the resonant kinds.
  FilterSettings(Kind filterKind = Kind::None, double hz = 20000.0, double q = 0.0)
      : kind(filterKind), cutoffHz(hz), resonance(q) {}
  /// Lets `shape` open the cutoff by up to `octaves` on every note; returns this for chaining.
  FilterSettings& Sweep(double octaves, const Adsr& shape) {
    envelopeOctaves = octaves;
    envelope = shape;
    return *this;
  }
};

/// Everything about how a note sounds except its pitch, start and length.
struct Patch {
  std::vector<Partial> partials{Partial{}};  ///< oscillators summed, each at its own gain
  Adsr envelope;                             ///< loudness over the note
  Glide glide;                               ///< pitch slide into the note
  double vibratoHz = 0.0;                    ///< rate of the pitch wobble
  double vibratoCents = 0.0;                 ///< depth of the pitch wobble
  double vibratoDelay = 0.0;                 ///< seconds before the wobble fades in
  double fmRatio = 0.0;   ///< sine partials are phase-modulated at this multiple of the note; 0 is off
  double fmIndex = 0.0;   ///< peak phase swing at note-on, in cycles
  double fmDecay = 0.3;   ///< seconds for the modulation depth to fall by e
  FilterSettings filter;  ///< tone shaping after the oscillators
  float gain = 1.0f;      ///< linear output level
};

/// One note to play: pitch, length and how hard.
struct NoteEvent {
  double hz = 440.0;      ///< the note's pitch
  double gate = 0.25;     ///< seconds the note is held; the release follows
  float velocity = 1.0f;  ///< linear level, 0..1
};

/// Samples of `note` played by `patch`, from note-on to one sample past the end of its release
/// (so the last is silent); `seed` makes noise partials distinct yet repeatable.
Signal RenderNote(const Patch& patch, const NoteEvent& note, std::uint64_t seed = 1);

}  // namespace game::synth
