#pragma once
// The sample buffer every part of the synthesiser reads and writes, with the unit conversions
// (decibels, note numbers) the recipes are written in.

#include <cmath>
#include <cstddef>
#include <vector>

namespace game::synth {

/// Samples per second of every clip the game ships.
inline constexpr int kSampleRate = 44100;

/// One channel of audio at kSampleRate, full scale is [-1, 1].
using Signal = std::vector<float>;

/// Seconds to a whole number of samples (rounded to nearest), never negative.
inline std::size_t SecondsToSamples(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

/// A gain in decibels as a linear factor (0 dB is 1).
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

/// A linear amplitude in decibels relative to full scale; silence reads as -200 dB.
inline double GainToDb(double gain) { return gain <= 1e-10 ? -200.0 : 20.0 * std::log10(gain); }

/// Frequency in Hz of a MIDI note number (69 is A4 at 440 Hz); fractional numbers bend.
inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// A frequency ratio of `semitones` equal-tempered semitones (cents are hundredths).
inline double SemitonesToRatio(double semitones) { return std::pow(2.0, semitones / 12.0); }

}  // namespace game::synth
