#pragma once
// The mixer: tracks of notes played by patches, summed with per-track gain and sent to a
// shared room and echo, rendered into one signal.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/instrument.h"
#include "tools/synth/sequencer.h"
#include "tools/synth/signal.h"

namespace game::synth {

/// One part of an arrangement: a patch and the notes it plays.
struct Track {
  std::string name;           ///< for summaries and error messages
  Patch patch;                ///< how every note of the track sounds
  std::vector<Note> notes;    ///< what it plays, in beats
  double articulation = 0.9;  ///< fraction of each written length the note is held
  double holdSeconds = 0.0;   ///< above 0, every note is held this long whatever its length (drum hits)
  float gain = 1.0f;          ///< linear level of the track in the mix
  float reverbSend = 0.0f;    ///< linear level sent to the shared room
  float echoSend = 0.0f;      ///< linear level sent to the shared echo
};

/// The shared effects every track can send to.
struct SpaceSettings {
  double reverbSize = 0.6;     ///< 0..1, how long the room rings
  double reverbDamping = 0.4;  ///< 0..1, how dark the room's tail is
  float reverbReturn = 1.0f;   ///< linear level of the room in the mix
  double echoBeats = 0.75;     ///< echo time in beats, so repeats sit on the groove
  double echoFeedback = 0.35;  ///< 0..0.95, each repeat's level relative to the last
  double echoToneHz = 4000.0;  ///< repeats lose their treble above this
  float echoReturn = 1.0f;     ///< linear level of the echo in the mix
};

/// A whole piece: its tempo, tracks and room.
struct Arrangement {
  Tempo tempo;                ///< maps the notes' beats onto samples
  std::vector<Track> tracks;  ///< the parts, mixed in order
  SpaceSettings space;        ///< the shared room and echo
  std::uint64_t seed = 1;     ///< seeds every noise partial, so renders repeat exactly
};

/// Renders every track of `arrangement` into a signal of exactly `samples` samples: notes and
/// effect tails that would run past the end are cut off.
Signal RenderArrangement(const Arrangement& arrangement, std::size_t samples);

}  // namespace game::synth
