// The looping tracks. Each is written bar by bar: a chord chart drives the accompaniment
// patterns, the melody is note text, and the drums are step patterns. Tempos divide the
// sample rate evenly, so every beat starts on a whole sample and the loop length is exact.
#include "tools/synth/recipes.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "tools/synth/patches.h"
#include "tools/synth/score.h"

namespace game::synth {
namespace {

// Close voicings around middle C, chosen so neighbouring chords share notes and move by steps.
struct Chord {
  int root;                  // MIDI note of the bass
  std::array<int, 3> tones;  // the voiced triad, low to high
};
const std::map<std::string, Chord>& ChordBook() {
  static const std::map<std::string, Chord> book = {
      {"C", {36, {60, 64, 67}}}, {"Dm", {38, {57, 62, 65}}}, {"Em", {40, {59, 64, 67}}}, {"F", {41, {57, 60, 65}}},
      {"G", {43, {55, 59, 62}}}, {"Am", {45, {57, 60, 64}}}, {"Bb", {46, {58, 62, 65}}}, {"Gm", {43, {55, 58, 62}}},
  };
  return book;
}

// Drum hits ring for as long as their patch lets them, whatever step they are written on.
constexpr double kDrumHold = 0.4;

const Chord& Lookup(const std::string& name) { return ChordBook().at(name); }

// One note of an accompaniment figure, relative to the bar and its chord.
struct Figure {
  double beat;    // offset within the bar
  double beats;   // written length
  int tone;       // 0 plays the bass root; 1..3 a chord tone; 4..6 a chord tone an octave up
  int transpose;  // semitones added to that note
  float velocity;
};

// Plays `figure` over every bar of `chart` (four beats to the bar).
std::vector<Note> Accompany(const std::vector<std::string>& chart, const std::vector<Figure>& figure) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < chart.size(); ++bar) {
    const Chord& chord = Lookup(chart[bar]);
    for (const Figure& f : figure) {
      int midi = chord.root;
      if (f.tone >= 1 && f.tone <= 3) midi = chord.tones[static_cast<std::size_t>(f.tone - 1)];
      if (f.tone >= 4) midi = chord.tones[static_cast<std::size_t>(f.tone - 4)] + 12;
      notes.push_back(
          {4.0 * static_cast<double>(bar) + f.beat, f.beats, static_cast<double>(midi + f.transpose), f.velocity});
    }
  }
  return notes;
}

// Every chord of `chart` held for its whole bar, all three tones.
std::vector<Note> Sustain(const std::vector<std::string>& chart, int transpose, float velocity) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < chart.size(); ++bar)
    for (int tone : Lookup(chart[bar]).tones)
      notes.push_back({4.0 * static_cast<double>(bar), 4.0, static_cast<double>(tone + transpose), velocity});
  return notes;
}

ClipRecipe Loop(std::string path, std::string description, double bpm, double beats, double targetDb,
                std::vector<Track> tracks, std::uint64_t seed) {
  ClipRecipe clip;
  clip.path = std::move(path);
  clip.description = std::move(description);
  clip.arrangement.tempo = Tempo{bpm};
  clip.arrangement.tracks = std::move(tracks);
  clip.arrangement.seed = seed;
  clip.loopBeats = beats;
  clip.master = {Loudness::Integrated, targetDb, LimiterSettings{}};
  return clip;
}

// The game's background music: a bouncy 120 bpm tune in C major, sixteen bars, a verse over
// I-vi-IV-V and a lift through IV-V-iii-vi that turns back home on the dominant.
ClipRecipe GameMusic() {
  const std::vector<std::string> chart = {"C", "Am", "F",  "G",  "C",  "Am", "F", "G",
                                          "F", "G",  "Em", "Am", "Dm", "G",  "C", "G"};
  const std::string melody =
      "G4:.5 C5:.5 E5:.5 G5:.5 E5:1 C5:1 | A4:.5 C5:.5 E5:.5 A5:.5 G5:1 E5:1 | "
      "F5:.5 E5:.5 D5:.5 C5:.5 A4:1 C5:1 | D5:1.5 E5:.5 D5:1 B4:1 | "
      "G4:.5 C5:.5 E5:.5 G5:.5 C6:1 G5:1 | A5:.5 G5:.5 E5:.5 C5:.5 E5:2 | "
      "F5:.5 A5:.5 C6:1 A5:1 F5:1 | G5:1 F5:.5 D5:.5 B4:1 D5:1 | "
      "A5:1 G5:.5 F5:.5 A5:1 C6:1 | B5:1 A5:.5 G5:.5 D5:2 | "
      "G5:1 E5:.5 G5:.5 B5:1 G5:1 | A5:1.5 G5:.5 E5:2 | "
      "F5:.5 E5:.5 D5:.5 F5:.5 A5:1 F5:1 | G5:.5 F5:.5 D5:.5 B4:.5 G5:2 | "
      "E5:.5 G5:.5 C6:1 G5:.5 E5:.5 C5:1 | D5:1 G4:.5 B4:.5 D5:1 r:1";
  // In the lift a soft whistle sings a slow counter-line under the tune.
  const std::string lift =
      "r:32 | A4:2 C5:2 | B4:2 D5:2 | B4:2 G4:2 | C5:3 r:1 | A4:2 F4:2 | G4:2 B4:2 | E4:2 G4:2 | B4:2 r:2";

  Track lead = MakeTrack("marimba", patches::Marimba(), Score(melody), 0.8f);
  lead.articulation = 0.85;
  lead.reverbSend = 0.25f;
  lead.echoSend = 0.12f;
  Track whistle = MakeTrack("whistle", patches::Whistle(), Score(lift), 0.45f);
  whistle.articulation = 0.9;
  whistle.reverbSend = 0.3f;

  // Root on one, a push into three, the fifth and octave bouncing at the end of the bar.
  Track bass = MakeTrack("bass", patches::Bass(),
                         Accompany(chart, {{0.0, 0.75, 0, 0, 1.0f},
                                           {1.5, 0.5, 0, 0, 0.7f},
                                           {2.0, 0.75, 0, 7, 0.9f},
                                           {3.0, 0.5, 0, 12, 0.8f},
                                           {3.5, 0.5, 0, 7, 0.7f}}),
                         0.4f);
  bass.articulation = 0.85;
  // Off-beat stabs, the ukulele strum of the groove.
  std::vector<Figure> strum;
  for (double beat : {0.5, 1.5, 2.5, 3.5})
    for (int tone = 1; tone <= 3; ++tone)
      strum.push_back({beat, 0.25, tone, 0, beat == 1.5 || beat == 3.5 ? 0.9f : 0.75f});
  Track stabs = MakeTrack("stabs", patches::Stab(), Accompany(chart, strum), 0.55f);
  stabs.reverbSend = 0.2f;
  // The pad only comes in for the lift, so the second half opens up.
  std::vector<std::string> liftChart(chart.begin() + 8, chart.end());
  std::vector<Note> padNotes = Sustain(liftChart, 0, 0.8f);
  for (Note& n : padNotes) n.beat += 32.0;
  Track pad = MakeTrack("pad", patches::Pad(), padNotes, 0.5f);
  pad.articulation = 0.95;
  pad.reverbSend = 0.4f;

  std::vector<Note> kicks = Repeat(Steps("X.......X.......", 36), 4.0, 15);
  Append(kicks, Steps("X.......X...x...", 36, 60.0));
  std::vector<Note> snares = Repeat(Steps("....X.......X...", 50), 4.0, 15);
  Append(snares, Steps("....X.......X.ox", 50, 60.0));
  std::vector<Note> hats = Repeat(Steps("o.x.o.x.o.x.o.x.", 80), 4.0, 16);
  std::vector<Note> shakes = Repeat(Steps("oxoooxoooxoooxoo", 80), 4.0, 8);
  for (Note& n : shakes) n.beat += 32.0;

  Track kick = MakeTrack("kick", patches::Kick(), kicks, 0.9f);
  Track snare = MakeTrack("snare", patches::Snare(), snares, 1.0f);
  snare.reverbSend = 0.25f;
  Track hat = MakeTrack("hat", patches::HiHat(), hats, 1.5f);
  Track shaker = MakeTrack("shaker", patches::Shaker(), shakes, 1.5f);
  for (Track* drum : {&kick, &snare, &hat, &shaker}) drum->holdSeconds = kDrumHold;

  ClipRecipe clip =
      Loop("Game/music", "background music: a light, cheerful loop", 120.0, 64.0, kEffectLevelDb - kMusicHeadroomDb,
           {lead, whistle, bass, stabs, pad, kick, snare, hat, shaker}, 21);
  clip.arrangement.space.echoBeats = 0.75;
  clip.arrangement.space.echoFeedback = 0.3;
  return clip;
}

// The audio manager's track: a calmer 90 bpm piece in F major, twelve bars of electric-piano
// arpeggios and a music-box tune, with only a shaker and a soft kick keeping time.
ClipRecipe CalmTrack() {
  const std::vector<std::string> chart = {"F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Dm", "Bb", "Gm", "C"};
  const std::string tune =
      "A5:1.5 G5:.5 F5:2 | D5:1 F5:1 A5:2 | Bb5:1.5 A5:.5 F5:1 D5:1 | C5:1 E5:1 G5:2 | "
      "A5:1.5 C6:.5 A5:2 | G5:1 E5:1 C5:2 | D5:1 F5:1 Bb5:1.5 A5:.5 | G5:3 r:1 | "
      "F5:1 A5:1 D6:2 | D6:1 C6:1 Bb5:2 | Bb5:1 A5:1 G5:2 | E5:1 G5:1 C5:1 r:1";

  // A softer strike than the chimes': this tune should lull, not glitter.
  Patch bell = patches::MusicBox();
  bell.fmIndex = 0.18;
  bell.envelope.attack = 0.006;
  Track bells = MakeTrack("music box", bell, Score(tune), 0.55f);
  bells.articulation = 0.9;
  bells.reverbSend = 0.35f;
  bells.echoSend = 0.25f;

  // Up through the chord and back down, an eighth each.
  std::vector<Figure> arpeggio;
  const std::array<int, 8> order = {1, 2, 3, 5, 6, 5, 3, 2};
  for (std::size_t i = 0; i < order.size(); ++i)
    arpeggio.push_back({0.5 * static_cast<double>(i), 0.5, order[i], 0, i % 2 == 0 ? 0.8f : 0.6f});
  Track piano = MakeTrack("piano", patches::ElectricPiano(), Accompany(chart, arpeggio), 0.6f);
  piano.articulation = 0.95;
  piano.reverbSend = 0.3f;

  Track bass =
      MakeTrack("bass", patches::Bass(), Accompany(chart, {{0.0, 2.0, 0, 0, 0.9f}, {2.0, 2.0, 0, 7, 0.7f}}), 0.35f);
  bass.articulation = 0.9;
  Track pad = MakeTrack("pad", patches::Pad(), Sustain(chart, 0, 0.7f), 0.4f);
  pad.articulation = 0.95;
  pad.reverbSend = 0.4f;

  Track kick = MakeTrack("kick", patches::Kick(), Repeat(Steps("x...............", 36), 4.0, 12), 0.45f);
  Track shaker = MakeTrack("shaker", patches::Shaker(), Repeat(Steps("o.x.o.x.o.x.o.x.", 80), 4.0, 12), 1.0f);
  for (Track* drum : {&kick, &shaker}) drum->holdSeconds = kDrumHold;

  ClipRecipe clip =
      Loop("Bgm/bg1", "the audio manager's track: a calm, gentle loop", 90.0, 48.0,
           kEffectLevelDb - kMusicHeadroomDb + kManagerTrackBoostDb, {bells, piano, bass, pad, kick, shaker}, 31);
  clip.arrangement.space.echoBeats = 1.5;
  clip.arrangement.space.echoFeedback = 0.35;
  clip.arrangement.space.reverbSize = 0.75;
  return clip;
}

}  // namespace

std::vector<ClipRecipe> MusicClips() { return {GameMusic(), CalmTrack()}; }

}  // namespace game::synth
