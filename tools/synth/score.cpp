/*
 * Turns note text into notes and tracks, ending the process when the text does not parse. Both
 * text readers pass their parse result through one check, so callers get plain vectors and have no
 * error to handle.
 */
#include "tools/synth/score.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace game::synth {
namespace {

std::vector<Note> Checked(ParsedNotes parsed) {
  if (!parsed.ok()) {
    std::fprintf(stderr, "reelhand-synth: broken recipe: %s\n", parsed.error.c_str());
    std::abort();
  }
  return std::move(parsed.notes);
}

}  // namespace

std::vector<Note> Score(std::string_view text, double startBeat) { return Checked(ParseNotes(text, startBeat)); }

std::vector<Note> Steps(std::string_view steps, double midi, double startBeat) {
  // A step is a quarter of a beat, so sixteen steps fill four beats.
  return Checked(ParseSteps(steps, midi, 0.25, startBeat));
}

std::vector<Note> Repeat(const std::vector<Note>& pattern, double everyBeats, int times) {
  std::vector<Note> out;
  // A negative count would convert to a huge size, so it reserves nothing; the loop then makes no
  // passes.
  out.reserve(pattern.size() * static_cast<std::size_t>(times > 0 ? times : 0));
  for (int i = 0; i < times; ++i)
    for (Note note : pattern) {
      note.beat += everyBeats * i;
      out.push_back(note);
    }
  return out;
}

void Append(std::vector<Note>& notes, const std::vector<Note>& more) {
  notes.insert(notes.end(), more.begin(), more.end());
}

Track MakeTrack(std::string name, Patch patch, std::vector<Note> notes, float gain) {
  Track track;
  track.name = std::move(name);
  track.patch = std::move(patch);
  track.notes = std::move(notes);
  track.articulation = 1.0;
  track.gain = gain;
  return track;
}

}  // namespace game::synth
