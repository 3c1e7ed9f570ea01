#pragma once
// Time shapes for notes: the ADSR loudness envelope and the pitch slide, both evaluated in
// closed form so a note's shape at any instant is easy to reason about.

namespace game::synth {

/// Attack, decay, sustain, release: a note's loudness over time, from 0 to 1 and back to 0.
/// The attack rises linearly; decay and release fall along a curve that starts fast and
/// settles, the way a struck or released string loses energy. Written `{attack, decay,
/// sustain, release}`.
struct Adsr {
  double attack = 0.005;  ///< seconds from silence to full level
  double decay = 0.1;     ///< seconds from full level down to `sustain`
  double sustain = 0.7;   ///< level held while the note is down, 0..1
  double release = 0.1;   ///< seconds from the level at note-off down to silence

  /// The level at `seconds` after note-on for a note held `gate` seconds; 0 once released.
  double Level(double seconds, double gate) const;
  /// Seconds from note-on until the note is silent again, for a note held `gate` seconds.
  double Length(double gate) const { return (gate > 0.0 ? gate : 0.0) + release; }
};

/// A pitch slide towards the note: starts `fromSemitones` away from it and arrives after
/// `seconds`; `curve` 1 moves evenly in pitch, larger values drop fast then settle (a kick
/// drum's thump, a comic "bonk"). Written `{fromSemitones, seconds, curve}`.
struct Glide {
  double fromSemitones = 0.0;  ///< offset at note-on; 0 means no slide
  double seconds = 0.0;        ///< time to reach the note's own pitch
  double curve = 1.0;          ///< 1 linear in pitch; >1 front-loaded

  /// The pitch offset in semitones at `seconds` after note-on.
  double Offset(double seconds) const;
};

}  // namespace game::synth
