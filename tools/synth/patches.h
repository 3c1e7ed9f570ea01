#pragma once
// The game's instrument palette: every patch the clip recipes play, so the music and the
// effects share one family of sounds.

#include "tools/synth/instrument.h"

namespace game::synth::patches {

/// A music-box bell: bright, glassy strike that rings away; lead of the calm track and chimes.
Patch MusicBox();
/// A soft marimba: round wooden strike with a quick decay; lead of the cheerful track.
Patch Marimba();
/// A mellow electric piano: warm, bell-tinged chords and arpeggios.
Patch ElectricPiano();
/// A round plucked bass that sits under everything without booming.
Patch Bass();
/// A short, bright chord stab for the off-beats.
Patch Stab();
/// A slow, airy pad that fills the background.
Patch Pad();
/// A bright brass voice with a filter that opens on each note.
Patch Brass();
/// A soft, breathy whistle for long melody notes.
Patch Whistle();

/// A soft kick drum: a sine that drops quickly into its pitch.
Patch Kick();
/// A light clap-snare: filtered noise over a short tone.
Patch Snare();
/// A closed hi-hat tick.
Patch HiHat();
/// A shaker: a soft, swelling noise grain.
Patch Shaker();
/// A round tom: a kick's pitch drop, higher and longer, for fills.
Patch Tom();
/// A rim click: a short, hollow knock that keeps time without a snare's weight.
Patch Rim();

}  // namespace game::synth::patches
