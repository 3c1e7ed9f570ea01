#pragma once
// Small helpers the clip recipes are written with: parts from note text, checked as they are
// read, and tracks built from them.

#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/mixer.h"

namespace game::synth {

/// The notes of `text` (see ParseNotes) from `startBeat`; a recipe that does not parse is a
/// bug in this program, so it stops with the error rather than write a wrong clip.
std::vector<Note> Score(std::string_view text, double startBeat = 0.0);

/// The hits of the drum pattern `steps` (see ParseSteps), checked the same way.
std::vector<Note> Steps(std::string_view steps, double midi, double startBeat = 0.0);

/// Repeats `pattern` (written from beat 0) every `everyBeats`, `times` times.
std::vector<Note> Repeat(const std::vector<Note>& pattern, double everyBeats, int times);

/// Appends `more` to `notes`.
void Append(std::vector<Note>& notes, const std::vector<Note>& more);

/// A track named `name` playing `notes` on `patch` at linear `gain`, held for their full length.
Track MakeTrack(std::string name, Patch patch, std::vector<Note> notes, float gain = 1.0f);

}  // namespace game::synth
