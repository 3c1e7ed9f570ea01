// The one-shot effects. Each is written at 60 beats per minute, so every time and length in
// the note text reads directly in seconds.
#include "tools/synth/recipes.h"

#include <utility>

#include "tools/synth/patches.h"
#include "tools/synth/score.h"

namespace game::synth {
namespace {

using Kind = FilterSettings::Kind;

ClipRecipe Effect(std::string path, std::string description, double seconds, std::vector<Track> tracks,
                  std::uint64_t seed) {
  ClipRecipe clip;
  clip.path = std::move(path);
  clip.description = std::move(description);
  clip.arrangement.tempo = Tempo{60.0};
  clip.arrangement.tracks = std::move(tracks);
  clip.arrangement.seed = seed;
  clip.seconds = seconds;
  clip.fadeOutSeconds = seconds * 0.25;
  clip.master = {Loudness::ShortTerm, kEffectLevelDb, LimiterSettings{}};
  // Past a second a cue is worth compressing: a tenth of the bytes, decoded once when first played.
  if (seconds >= 1.0) {
    clip.format = FileFormat::OggVorbis;
    clip.quality = 0.4;
  }
  return clip;
}

// A rubber band pulled taut: a round tone that bends up a fifth with a fast, elastic wobble.
ClipRecipe Drag() {
  Patch band;
  band.partials = {Partial(Wave::Triangle, 1.0, 0.7f), Partial(Wave::Sine, 1.0, 0.6f)};
  band.envelope = {0.025, 0.12, 0.7, 0.12};
  band.glide = {-7.0, 0.22, 0.8};
  band.vibratoHz = 17.0;
  band.vibratoCents = 45.0;
  band.filter = FilterSettings(Kind::LowPass, 1400.0);
  // A faint squeak an octave and a fifth up rides the stretch.
  Patch squeak;
  squeak.envelope = {0.04, 0.1, 0.4, 0.08};
  squeak.glide = {-9.0, 0.2, 1.0};
  squeak.vibratoHz = 17.0;
  squeak.vibratoCents = 30.0;
  return Effect(
      "Game/drag", "a soft rubbery stretch as the joystick is pressed", 0.42,
      {MakeTrack("band", band, Score("D4:0.22")), MakeTrack("squeak", squeak, Score("r:0.03 A5:0.16"), 0.12f)}, 11);
}

// A bubble popping: a sine that flicks up an octave, with a tiny bright click on the front.
ClipRecipe Button() {
  Patch pop;
  pop.partials = {Partial(Wave::Sine), Partial(Wave::Sine, 2.0, 0.15f)};
  pop.envelope = {0.001, 0.07, 0.0, 0.02};
  pop.glide = {-12.0, 0.03, 1.5};
  Patch click;
  click.partials = {Partial(Wave::Noise)};
  click.envelope = {0.0005, 0.006, 0.0, 0.004};
  click.filter = FilterSettings(Kind::HighPass, 3500.0);
  return Effect("Game/button", "a short friendly pop", 0.12,
                {MakeTrack("pop", pop, Score("A5:0.07")), MakeTrack("click", click, Score("A5:0.006"), 0.25f)}, 12);
}

// A wooden tap: a brief knock with a hint of a hollow body, softer and drier than the pop.
ClipRecipe Tap() {
  Patch knock;
  // 2.76 is the second mode of a struck bar: it makes the knock sound wooden, not electronic.
  knock.partials = {Partial(Wave::Sine), Partial(Wave::Triangle, 2.76, 0.25f)};
  knock.envelope = {0.0008, 0.045, 0.0, 0.015};
  knock.glide = {4.0, 0.012, 1.0};
  knock.filter = FilterSettings(Kind::LowPass, 3000.0);
  Patch grain;
  grain.partials = {Partial(Wave::Noise)};
  grain.envelope = {0.0005, 0.01, 0.0, 0.005};
  grain.filter = FilterSettings(Kind::BandPass, 2400.0, 0.4);
  return Effect("Sfx/sfx_button_tap", "a light wooden tap", 0.1,
                {MakeTrack("knock", knock, Score("E5:0.045")), MakeTrack("grain", grain, Score("E5:0.01"), 0.8f)}, 13);
}

// A comic bonk with a zap: a hollow thump that drops away, a buzzing spark sliding down over it.
ClipRecipe Collide() {
  Patch bonk;
  bonk.partials = {Partial(Wave::Triangle), Partial(Wave::Sine, 0.5, 0.5f)};
  bonk.envelope = {0.001, 0.24, 0.0, 0.05};
  bonk.glide = {19.0, 0.13, 2.5};
  Patch zap;
  zap.partials = {Partial(Wave::Saw, 1.0, 0.6f), Partial(Wave::Square, 1.0, 0.4f).Detune(12.0)};
  zap.envelope = {0.002, 0.2, 0.0, 0.05};
  zap.glide = {12.0, 0.22, 1.3};
  zap.vibratoHz = 31.0;
  zap.vibratoCents = 90.0;
  zap.filter = FilterSettings(Kind::ResonantLowPass, 1200.0, 0.45).Sweep(1.5, {0.002, 0.15, 0.0, 0.05});
  Patch thud;
  thud.partials = {Partial(Wave::Noise)};
  thud.envelope = {0.001, 0.05, 0.0, 0.02};
  thud.filter = FilterSettings(Kind::LowPass, 900.0);
  return Effect("Game/collide", "the hand hits a hazard: a comic bonk and zap", 0.42,
                {MakeTrack("bonk", bonk, Score("D3:0.26")), MakeTrack("zap", zap, Score("r:0.012 E5:0.2"), 0.35f),
                 MakeTrack("thud", thud, Score("D3:0.05"), 0.7f)},
                14);
}

// A little fanfare in C major: three quick steps up the triad into a held top C over the full
// chord, with a glint of bells at the peak.
ClipRecipe Win() {
  // The pickup notes are short, so their brass opens at once to be heard as clearly as the top.
  Patch bright = patches::Brass();
  bright.filter.envelope = {0.008, 0.2, 0.6, 0.08};
  Track lead = MakeTrack("brass", bright, Score("C5:0.08 E5:0.08 G5:0.1 C6:0.55"));
  Track chord = MakeTrack("chord", patches::Brass(), Score("r:0.26 E5+G5:0.55"), 0.3f);
  Track bass = MakeTrack("bass", patches::Bass(), Score("r:0.26 C3:0.5"), 0.3f);
  Track glint = MakeTrack("glint", patches::MusicBox(), Score("r:0.3 G6:0.06 C7:0.06 E7:0.3"), 0.22f);
  for (Track* t : {&lead, &chord, &glint}) t->reverbSend = 0.35f;
  ClipRecipe clip =
      Effect("Game/win", "the character wins: a bright little fanfare", 1.15, {lead, chord, bass, glint}, 15);
  clip.fadeOutSeconds = 0.25;
  return clip;
}

// The sad trombone: "wah, wah, wah, waaah" down three semitones, each note opening like a
// plunger mute, the last one wobbling.
ClipRecipe Lose() {
  Patch trombone;
  trombone.partials = {Partial(Wave::Saw, 1.0, 0.7f), Partial(Wave::Square, 1.0, 0.3f).Detune(5.0)};
  trombone.envelope = {0.02, 0.06, 0.9, 0.08};
  // Each note scoops in from a touch sharp, as a slide player's does.
  trombone.glide = {0.6, 0.06, 1.0};
  trombone.filter = FilterSettings(Kind::ResonantLowPass, 320.0, 0.55).Sweep(2.2, {0.07, 0.12, 0.35, 0.08});
  trombone.gain = 0.8f;
  Patch lastNote = trombone;
  lastNote.vibratoHz = 6.0;
  lastNote.vibratoCents = 45.0;
  lastNote.vibratoDelay = 0.12;
  lastNote.filter.envelope = {0.09, 0.3, 0.5, 0.1};
  Track steps = MakeTrack("wah", trombone, Score("D4:0.17 r:0.03 C#4:0.17 r:0.03 C4:0.17"));
  Track held = MakeTrack("waaah", lastNote, Score("r:0.6 B3:0.42"));
  for (Track* t : {&steps, &held}) t->reverbSend = 0.2f;
  ClipRecipe clip = Effect("Game/lose", "the character loses: a comic descending wah-wah", 1.2, {steps, held}, 16);
  clip.fadeOutSeconds = 0.15;
  return clip;
}

// A sparkling chime: bells run up two octaves of C major and bloom into the chord, echoing.
ClipRecipe PanelWin() {
  Track run = MakeTrack("run", patches::MusicBox(), Score("C5:0.07 E5:0.07 G5:0.07 C6:0.07 E6:0.07 G6:0.07 C7:0.3"));
  Track bloom = MakeTrack("bloom", patches::MusicBox(), Score("r:0.5 C6+E6+G6:0.8"), 0.5f);
  Track warmth = MakeTrack("warmth", patches::ElectricPiano(), Score("r:0.49 C4+G4+E5:0.8"), 0.35f);
  for (Track* t : {&run, &bloom, &warmth}) t->reverbSend = 0.3f;
  run.echoSend = 0.35f;
  ClipRecipe clip = Effect("Game/panel_win", "the won level's panel: a sparkly chime on a rising arpeggio", 2.0,
                           {run, bloom, warmth}, 17);
  clip.arrangement.space.echoBeats = 0.18;
  clip.arrangement.space.echoFeedback = 0.4;
  clip.fadeOutSeconds = 0.5;
  return clip;
}

// A gentle minor cue: a soft electric piano steps down the A minor chord and settles on it,
// with a quiet pad underneath — sympathetic, not a buzzer.
ClipRecipe PanelLose() {
  Track steps = MakeTrack("steps", patches::ElectricPiano(), Score("E5:0.22 C5:0.22 A4:0.24"));
  Track chord = MakeTrack("chord", patches::ElectricPiano(), Score("r:0.68 A3+E4+C5:0.8"), 0.6f);
  Track pad = MakeTrack("pad", patches::Pad(), Score("r:0.1 A3+C4+E4:1.2"), 0.5f);
  for (Track* t : {&steps, &chord, &pad}) t->reverbSend = 0.35f;
  ClipRecipe clip =
      Effect("Game/panel_lose", "the lost level's panel: a gentle minor cue", 2.1, {steps, chord, pad}, 18);
  clip.fadeOutSeconds = 0.5;
  return clip;
}

}  // namespace

std::vector<ClipRecipe> EffectClips() {
  return {Drag(), Button(), Collide(), Win(), Lose(), PanelWin(), PanelLose(), Tap()};
}

}  // namespace game::synth
