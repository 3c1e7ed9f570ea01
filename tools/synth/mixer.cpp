/*
 * Renders each note separately and adds it to a dry mix and two effect buses. Once all notes are
 * in, the buses pass through one reverb and one echo, whose output is added to the dry mix.
 */
#include "tools/synth/mixer.h"

#include <algorithm>

#include "tools/synth/space.h"

namespace game::synth {

Signal RenderArrangement(const Arrangement& arrangement, std::size_t samples) {
  Signal dry(samples, 0.0f);
  Signal reverbBus(samples, 0.0f);
  Signal echoBus(samples, 0.0f);
  std::uint64_t voice = 0;
  for (const Track& track : arrangement.tracks) {
    for (const Note& note : track.notes) {
      const std::size_t at = arrangement.tempo.BeatToSample(note.beat);
      // Counted before the skip below, so a note's noise seed does not depend on how many samples
      // are requested.
      ++voice;
      if (at >= samples) continue;
      // A 2 beat note at articulation 0.9 is held for 1.8 beats; its release then follows and may
      // overlap the next note.
      const double gate = track.holdSeconds > 0.0 ? track.holdSeconds
                                                  : arrangement.tempo.BeatsToSeconds(note.beats * track.articulation);
      const NoteEvent event{MidiToHz(note.midi), gate, note.velocity};
      const Signal sound = RenderNote(track.patch, event, arrangement.seed * 1000003u + voice);
      const std::size_t count = std::min(sound.size(), samples - at);
      for (std::size_t i = 0; i < count; ++i) {
        // The sends are taken after the track gain, so turning a track down lowers its reverb and
        // echo equally.
        const float x = sound[i] * track.gain;
        dry[at + i] += x;
        reverbBus[at + i] += x * track.reverbSend;
        echoBus[at + i] += x * track.echoSend;
      }
    }
  }

  const SpaceSettings& space = arrangement.space;
  Reverb reverb(space.reverbSize, space.reverbDamping);
  Echo echo(arrangement.tempo.BeatsToSeconds(space.echoBeats), space.echoFeedback, space.echoToneHz);
  for (std::size_t i = 0; i < samples; ++i)
    dry[i] += space.reverbReturn * reverb.Process(reverbBus[i]) + space.echoReturn * echo.Process(echoBus[i]);
  return dry;
}

}  // namespace game::synth
