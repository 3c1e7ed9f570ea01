#pragma once
// Music written as text: a compact note notation and drum step patterns, parsed into timed
// notes, and the tempo that maps beats onto samples.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game::synth {

/// One note of a part, in beats from the start of the piece.
struct Note {
  double beat = 0.0;      ///< start
  double beats = 1.0;     ///< written length
  double midi = 69.0;     ///< pitch as a MIDI note number (69 is A4)
  float velocity = 1.0f;  ///< linear level, 0..1
};

/// The notes read from a text, or the reason it could not be read.
struct ParsedNotes {
  std::vector<Note> notes;  ///< in the order written; a chord's tones share a beat
  double beats = 0.0;       ///< the written length of the whole text, rests included
  std::string error;        ///< empty on success; otherwise names the offending token
  /// True when the text was read without error.
  bool ok() const { return error.empty(); }
};

/// Reads a melody or chord part starting at `startBeat`. Tokens are separated by spaces:
/// `E5:1` (pitch, then length in beats, decimal or a fraction such as `1/3`), `C4+E4+G4:2` (a
/// chord), `r:0.5` (a rest), an optional `@0.8` velocity after the length, and `|` bar lines,
/// which are only for the reader. Sharps are `#` and flats `b`: `F#4`, `Bb3`.
ParsedNotes ParseNotes(std::string_view text, double startBeat = 0.0);

/// Reads a drum pattern starting at `startBeat`, one character per step of `stepBeats`:
/// `X` accent, `x` normal, `o` ghost, `.` silent; `|` and spaces are only for the reader. Every
/// hit is pitched at `midi`.
ParsedNotes ParseSteps(std::string_view steps, double midi, double stepBeats = 0.25, double startBeat = 0.0);

/// The speed of a piece: how beats land on samples.
struct Tempo {
  double bpm = 120.0;  ///< beats per minute

  /// Samples in one beat (fractional when the tempo does not divide the sample rate evenly).
  double SamplesPerBeat() const;
  /// The sample at which `beat` starts, rounded to nearest.
  std::size_t BeatToSample(double beat) const;
  /// Seconds in `beats` beats.
  double BeatsToSeconds(double beats) const { return beats * 60.0 / bpm; }
};

}  // namespace game::synth
