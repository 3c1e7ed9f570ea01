/*
 * Parses note text and drum patterns into notes placed in beats, and converts beats to sample
 * positions. Both parsers keep a running beat that starts at startBeat and moves on by each
 * written length, silence included, so a note's place depends on everything before it. The first
 * bad token or step drops the notes gathered so far and returns an error instead. Tempo is applied
 * separately, so parsed notes hold no sample positions.
 */
#include "tools/synth/sequencer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "tools/synth/signal.h"

namespace game::synth {
namespace {

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0.0;
  // A leading dot (".5") reads more naturally in a score than "0.5".
  std::string buffer(text.starts_with('.') ? "0" : "");
  buffer += text;
  const char* end = buffer.data() + buffer.size();
  auto [ptr, ec] = std::from_chars(buffer.data(), end, value);
  // from_chars stops at the first character it cannot use, so the end check is what rejects
  // "1.5x".
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// "1.5", ".5" or "1/3".
std::optional<double> ParseLength(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return ParseNumber(text);
  const auto top = ParseNumber(text.substr(0, slash));
  // A second slash ends up in this half and fails as a number, so "1/2/3" is rejected.
  const auto bottom = ParseNumber(text.substr(slash + 1));
  if (!top || !bottom || *bottom == 0.0) return std::nullopt;
  return *top / *bottom;
}

// "C4" is 60, "F#4" 66, "Bb3" 58.
std::optional<double> ParsePitch(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Semitones above C, because octave numbers change at C: A4 and B4 lie above C4.
  static constexpr int kSemitoneOf[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitoneOf[letter - 'A'];
  std::size_t i = 1;
  if (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
    semitone += text[i] == '#' ? 1 : -1;
    ++i;
  }
  int octave = 0;
  const std::string_view digits = text.substr(i);
  // A second accidental is left in these digits and fails here. A minus sign is accepted, so "C-1"
  // is note 0.
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), octave);
  if (digits.empty() || ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
  // "Bb3" gives 12 * 4 + 11 - 1 = 58. An accidental may cross the octave: "Cb4" is 59, the same as
  // "B3".
  return 12.0 * (octave + 1) + semitone;
}

// The tokens are views into the caller's text, so they must not outlive it.
std::vector<std::string_view> SplitTokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    // Trailing whitespace leaves j equal to i; the test keeps that from adding an empty token.
    if (j > i) tokens.push_back(text.substr(i, j - i));
    i = j;
  }
  return tokens;
}

}  // namespace

ParsedNotes ParseNotes(std::string_view text, double startBeat) {
  ParsedNotes result;
  double beat = startBeat;
  for (std::string_view token : SplitTokens(text)) {
    if (token == "|") continue;
    const auto fail = [&](const char* why) {
      result.error = std::string(why) + " in note token '" + std::string(token) + "'";
      result.notes.clear();
      return result;
    };
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) return fail("missing ':length'");
    const std::string_view pitches = token.substr(0, colon);
    std::string_view rest = token.substr(colon + 1);

    float velocity = 1.0f;
    // The velocity is cut off first, so that ParseLength sees the length alone.
    if (const std::size_t at = rest.find('@'); at != std::string_view::npos) {
      const auto v = ParseNumber(rest.substr(at + 1));
      if (!v || *v < 0.0 || *v > 1.0) return fail("velocity must be a number in [0, 1]");
      velocity = static_cast<float>(*v);
      rest = rest.substr(0, at);
    }
    const auto length = ParseLength(rest);
    if (!length || *length <= 0.0) return fail("length must be a positive number of beats");

    if (pitches != "r") {
      std::size_t from = 0;
      // The bound includes the end so that an empty last pitch is still parsed and refused:
      // "C4+:1" and ":1" both fail instead of passing with a tone missing.
      while (from <= pitches.size()) {
        const std::size_t plus = pitches.find('+', from);
        const std::string_view one =
            pitches.substr(from, plus == std::string_view::npos ? std::string_view::npos : plus - from);
        const auto midi = ParsePitch(one);
        if (!midi) return fail("unknown pitch");
        result.notes.push_back({beat, *length, *midi, velocity});
        if (plus == std::string_view::npos) break;
        from = plus + 1;
      }
    }
    // Advancing once per token, after the chord loop, keeps a chord's tones together and lets a
    // rest take up time. "C4+E4:1 r:0.5 G4:1" from beat 0 puts G4 at 1.5 and reports 2.5 beats.
    beat += *length;
  }
  result.beats = beat - startBeat;
  return result;
}

ParsedNotes ParseSteps(std::string_view steps, double midi, double stepBeats, double startBeat) {
  ParsedNotes result;
  double beat = startBeat;
  for (char c : steps) {
    if (c == '|' || c == ' ') continue;
    float velocity = 0.0f;
    switch (c) {
      case 'X': velocity = 1.0f; break;
      case 'x': velocity = 0.7f; break;
      case 'o': velocity = 0.4f; break;
      case '.': break;
      default:
        result.error = std::string("unknown step '") + c + "' in drum pattern '" + std::string(steps) + "'";
        result.notes.clear();
        return result;
    }
    // Zero velocity marks a silent step, which adds no note but still moves the beat: "x..x" in
    // quarter-beat steps hits at 0 and 0.75.
    if (velocity > 0.0f) result.notes.push_back({beat, stepBeats, midi, velocity});
    beat += stepBeats;
  }
  result.beats = beat - startBeat;
  return result;
}

// At 120 bpm this is 44100 * 60 / 120 = 22050 samples. The tempo must be above zero.
double Tempo::SamplesPerBeat() const { return kSampleRate * 60.0 / bpm; }

// Each beat is converted from the start of the piece, so rounding errors do not add up from note
// to note. Negative beats map to sample 0, since they have no unsigned equivalent.
std::size_t Tempo::BeatToSample(double beat) const {
  return beat <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(beat * SamplesPerBeat()));
}

}  // namespace game::synth
