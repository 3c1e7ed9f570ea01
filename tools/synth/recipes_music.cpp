// The looping tracks. Each is written section by section (verse, varied verse, lift, bridge):
// a chord chart drives the accompaniment patterns, the melodies are note text, and the drums
// are step patterns with a fill closing each section. Tempos divide the sample rate evenly, so
// every beat starts on a whole sample and the loop length is exact.
#include "tools/synth/recipes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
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
      {"C", {36, {60, 64, 67}}},  {"Dm", {38, {57, 62, 65}}}, {"Em", {40, {59, 64, 67}}},
      {"F", {41, {57, 60, 65}}},  {"G", {43, {55, 59, 62}}},  {"Am", {45, {57, 60, 64}}},
      {"Bb", {46, {58, 62, 65}}}, {"Gm", {43, {55, 58, 62}}}, {"Fm", {41, {56, 60, 65}}},
  };
  return book;
}

// Drum hits ring for as long as their patch lets them, whatever step they are written on.
constexpr double kDrumHold = 0.4;

const Chord& Lookup(const std::string& name) { return ChordBook().at(name); }

// The first beat of `bar` (four beats to the bar).
double Bar(int bar) { return 4.0 * bar; }

// One note of an accompaniment figure, relative to the bar and its chord.
struct Figure {
  double beat;    // offset within the bar
  double beats;   // written length
  int tone;       // 0 plays the bass root; 1..3 a chord tone; 4..6 a chord tone an octave up
  int transpose;  // semitones added to that note
  float velocity;
};

// Plays `figure` over every bar of `chart`, the chart's first bar being `fromBar`.
std::vector<Note> Accompany(const std::vector<std::string>& chart, const std::vector<Figure>& figure, int fromBar = 0) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < chart.size(); ++bar) {
    const Chord& chord = Lookup(chart[bar]);
    for (const Figure& f : figure) {
      int midi = chord.root;
      if (f.tone >= 1 && f.tone <= 3) midi = chord.tones[static_cast<std::size_t>(f.tone - 1)];
      if (f.tone >= 4) midi = chord.tones[static_cast<std::size_t>(f.tone - 4)] + 12;
      notes.push_back({Bar(fromBar + static_cast<int>(bar)) + f.beat, f.beats, static_cast<double>(midi + f.transpose),
                       f.velocity});
    }
  }
  return notes;
}

// Every chord of `chart` held for its whole bar, all three tones, from `fromBar`.
std::vector<Note> Sustain(const std::vector<std::string>& chart, int transpose, float velocity, int fromBar = 0) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < chart.size(); ++bar)
    for (int tone : Lookup(chart[bar]).tones)
      notes.push_back({Bar(fromBar + static_cast<int>(bar)), 4.0, static_cast<double>(tone + transpose), velocity});
  return notes;
}

// A one-bar drum pattern played for `bars` bars from `fromBar`; a non-empty `fill` takes the
// place of the last bar, to close the section.
std::vector<Note> Groove(std::string_view pattern, double midi, int fromBar, int bars, std::string_view fill = {}) {
  std::vector<Note> notes;
  const int plain = fill.empty() ? bars : bars - 1;
  for (int bar = 0; bar < plain; ++bar) Append(notes, Steps(pattern, midi, Bar(fromBar + bar)));
  if (!fill.empty()) Append(notes, Steps(fill, midi, Bar(fromBar + bars - 1)));
  return notes;
}

// The notes of `notes` moved by `semitones` and scaled to `velocity` of their level.
std::vector<Note> Voiced(std::vector<Note> notes, int semitones, float velocity = 1.0f) {
  for (Note& n : notes) {
    n.midi += semitones;
    n.velocity *= velocity;
  }
  return notes;
}

// Joins the charts of consecutive sections into one.
std::vector<std::string> Chart(std::initializer_list<std::vector<std::string>> sections) {
  std::vector<std::string> chart;
  for (const auto& section : sections) chart.insert(chart.end(), section.begin(), section.end());
  return chart;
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
  // The codec's error can push a peak past the rendered one by a decibel or so, so compressed
  // loops are limited further under full scale than the PCM effects.
  LimiterSettings limiter;
  limiter.ceilingDb = -3.0;
  clip.master = {Loudness::Integrated, targetDb, limiter};
  // Long loops would be megabytes as PCM; compressed they are a fraction, and they are decoded once.
  clip.format = FileFormat::OggVorbis;
  clip.quality = 0.3;
  return clip;
}

// The game's background music: a bouncy 120 bpm tune in C major, 48 bars (96 s) in six
// sections of eight: verse (A), the verse answered (A'), a lift (B), the verse on electric
// piano over marimba arpeggios (A''), a half-time bridge that borrows F minor and B flat, and
// the verse sung by the whistle over the whole band. Each section ends on a drum fill into the next.
ClipRecipe GameMusic() {
  const std::vector<std::string> verse = {"C", "Am", "F", "G", "C", "Am", "F", "G"};
  const std::vector<std::string> answer = {"C", "Am", "F", "G", "C", "Am", "Dm", "G"};
  const std::vector<std::string> lift = {"F", "G", "Em", "Am", "Dm", "G", "C", "G"};
  const std::vector<std::string> bridge = {"F", "Fm", "Em", "Am", "Dm", "G", "Bb", "G"};
  const std::vector<std::string> chart = Chart({verse, answer, lift, verse, bridge, verse});
  constexpr int kA = 0, kAnswer = 8, kLift = 16, kPiano = 24, kBridge = 32, kLast = 40, kBars = 48;

  const std::string tune =
      "G4:.5 C5:.5 E5:.5 G5:.5 E5:1 C5:1 | A4:.5 C5:.5 E5:.5 A5:.5 G5:1 E5:1 | "
      "F5:.5 E5:.5 D5:.5 C5:.5 A4:1 C5:1 | D5:1.5 E5:.5 D5:1 B4:1 | "
      "G4:.5 C5:.5 E5:.5 G5:.5 C6:1 G5:1 | A5:.5 G5:.5 E5:.5 C5:.5 E5:2 | "
      "F5:.5 A5:.5 C6:1 A5:1 F5:1 | G5:1 F5:.5 D5:.5 B4:1 D5:1";
  const std::string answered =
      "G4:.5 C5:.5 E5:.5 G5:.5 E5:1 C5:1 | A4:.5 C5:.5 E5:.5 A5:.5 G5:1.5 E5:.5 | "
      "F5:.5 E5:.5 D5:.5 C5:.5 A4:.5 C5:.5 F5:1 | D5:.5 E5:.5 F5:.5 E5:.5 D5:2 | "
      "E5:.5 G5:.5 C6:.5 G5:.5 E5:1 G5:1 | A5:1 C6:.5 A5:.5 E5:2 | "
      "F5:.5 E5:.5 D5:.5 F5:.5 A5:1 F5:1 | G5:1.5 A5:.5 B5:1 G5:1";
  const std::string lifted =
      "A5:1 G5:.5 F5:.5 A5:1 C6:1 | B5:1 A5:.5 G5:.5 D5:2 | "
      "G5:1 E5:.5 G5:.5 B5:1 G5:1 | A5:1.5 G5:.5 E5:2 | "
      "F5:.5 E5:.5 D5:.5 F5:.5 A5:1 F5:1 | G5:.5 F5:.5 D5:.5 B4:.5 G5:2 | "
      "E5:.5 G5:.5 C6:1 G5:.5 E5:.5 C5:1 | D5:1 G4:.5 B4:.5 D5:1 r:1";
  // The verse retold in longer notes, for the electric piano.
  const std::string retold =
      "E5:1.5 D5:.5 C5:1 G4:1 | A4:1 C5:1 E5:2 | F5:1.5 E5:.5 D5:1 C5:1 | B4:1 D5:1 G5:2 | "
      "E5:1.5 F5:.5 G5:1 C6:1 | A5:1.5 G5:.5 E5:2 | F5:1 A5:1 G5:1 F5:1 | D5:2 B4:1 r:1";
  // The bridge's slow whistle melody, leaning on the borrowed A flat.
  const std::string hummed = "A4:3 C5:1 | Ab4:4 | G4:3 B4:1 | C5:2 E5:2 | F5:3 E5:1 | D5:4 | D5:2 F5:2 | D5:3 r:1";
  // In the lift a soft whistle sings a slow counter-line under the tune.
  const std::string counter =
      "A4:2 C5:2 | B4:2 D5:2 | B4:2 G4:2 | C5:3 r:1 | A4:2 F4:2 | G4:2 B4:2 | E4:2 G4:2 | B4:2 r:2";

  std::vector<Note> marimbaNotes = Score(tune, Bar(kA));
  Append(marimbaNotes, Score(answered, Bar(kAnswer)));
  Append(marimbaNotes, Score(lifted, Bar(kLift)));
  // In the last verse the whistle sings the tune and the marimba only shadows it.
  Append(marimbaNotes, Voiced(Score(tune, Bar(kLast)), 0, 0.45f));
  // Under the electric piano the marimba rolls eighth-note arpeggios; in the bridge it answers
  // each bar's melody note with two soft high chord tones.
  std::vector<Figure> roll;
  const std::array<int, 8> rollOrder = {1, 3, 5, 3, 2, 4, 6, 4};
  for (std::size_t i = 0; i < rollOrder.size(); ++i)
    roll.push_back({0.5 * static_cast<double>(i), 0.5, rollOrder[i], 0, i % 2 == 0 ? 0.55f : 0.4f});
  Append(marimbaNotes, Accompany(verse, roll, kPiano));
  Append(marimbaNotes,
         Accompany(bridge, {{2.0, 0.5, 6, 0, 0.45f}, {2.5, 0.5, 5, 0, 0.35f}, {3.0, 1.0, 4, 0, 0.4f}}, kBridge));
  Track marimba = MakeTrack("marimba", patches::Marimba(), marimbaNotes, 0.8f);
  marimba.articulation = 0.85;
  marimba.reverbSend = 0.25f;
  marimba.echoSend = 0.12f;

  Track piano = MakeTrack("piano", patches::ElectricPiano(), Score(retold, Bar(kPiano)), 0.75f);
  piano.articulation = 0.9;
  piano.reverbSend = 0.3f;
  piano.echoSend = 0.2f;

  std::vector<Note> whistleNotes = Score(counter, Bar(kLift));
  Append(whistleNotes, Score(hummed, Bar(kBridge)));
  Append(whistleNotes, Score(tune, Bar(kLast)));
  Track whistle = MakeTrack("whistle", patches::Whistle(), whistleNotes, 0.45f);
  whistle.articulation = 0.9;
  whistle.reverbSend = 0.3f;

  // Bells glint an octave over the answered verse and over the last verse, quietly.
  std::vector<Note> bellNotes = Voiced(Score(answered, Bar(kAnswer)), 12, 0.35f);
  bellNotes.erase(
      std::remove_if(bellNotes.begin(), bellNotes.end(), [](const Note& n) { return n.beat < Bar(kAnswer + 4); }),
      bellNotes.end());
  Append(bellNotes, Voiced(Score(tune, Bar(kLast)), 12, 0.3f));
  Track bells = MakeTrack("bells", patches::MusicBox(), bellNotes, 0.35f);
  bells.reverbSend = 0.35f;
  bells.echoSend = 0.25f;

  // Root on one, a push into three, the fifth and octave bouncing at the end of the bar.
  const std::vector<Figure> bounce = {{0.0, 0.75, 0, 0, 1.0f},
                                      {1.5, 0.5, 0, 0, 0.7f},
                                      {2.0, 0.75, 0, 7, 0.9f},
                                      {3.0, 0.5, 0, 12, 0.8f},
                                      {3.5, 0.5, 0, 7, 0.7f}};
  const std::vector<Figure> walk = {
      {0.0, 1.0, 0, 0, 0.95f}, {1.0, 1.0, 0, 4, 0.7f}, {2.0, 1.0, 0, 7, 0.8f}, {3.0, 1.0, 0, 9, 0.7f}};
  const std::vector<Figure> held = {{0.0, 2.5, 0, 0, 0.95f}, {3.0, 1.0, 0, 7, 0.7f}};
  std::vector<Note> bassNotes = Accompany(Chart({verse, answer, lift}), bounce, kA);
  Append(bassNotes, Accompany(verse, walk, kPiano));
  Append(bassNotes, Accompany(bridge, held, kBridge));
  // The last verse's bass skips between the octaves.
  Append(bassNotes, Accompany(verse,
                              {{0.0, 0.5, 0, 0, 1.0f},
                               {0.5, 0.5, 0, 12, 0.7f},
                               {1.5, 0.5, 0, 0, 0.75f},
                               {2.0, 0.75, 0, 7, 0.9f},
                               {3.0, 0.5, 0, 12, 0.8f},
                               {3.5, 0.5, 0, 7, 0.7f}},
                              kLast));
  // Under a minor chord the walk takes the minor third and the minor seventh instead.
  for (Note& n : bassNotes)
    if (n.beat >= Bar(kPiano) && n.beat < Bar(kBridge)) {
      const std::string& name = chart[static_cast<std::size_t>(n.beat / 4.0)];
      const int root = Lookup(name).root;
      if (name.back() == 'm' && static_cast<int>(n.midi) == root + 4) n.midi -= 1;
      if (name.back() == 'm' && static_cast<int>(n.midi) == root + 9) n.midi += 1;
    }
  Track bass = MakeTrack("bass", patches::Bass(), bassNotes, 0.4f);
  bass.articulation = 0.85;

  // Off-beat stabs, the ukulele strum of the groove; they rest under the piano and the bridge.
  std::vector<Figure> strum;
  for (double beat : {0.5, 1.5, 2.5, 3.5})
    for (int tone = 1; tone <= 3; ++tone)
      strum.push_back({beat, 0.25, tone, 0, beat == 1.5 || beat == 3.5 ? 0.9f : 0.75f});
  std::vector<Note> stabNotes = Accompany(Chart({verse, answer, lift}), strum, kA);
  // The last verse pushes the strum: a double on the last off-beats of the bar.
  std::vector<Figure> push;
  for (double beat : {0.5, 1.5, 2.5, 2.75, 3.5})
    for (int tone = 1; tone <= 3; ++tone) push.push_back({beat, 0.25, tone, 0, beat == 2.75 ? 0.6f : 0.8f});
  Append(stabNotes, Accompany(verse, push, kLast));
  Track stabs = MakeTrack("stabs", patches::Stab(), stabNotes, 0.55f);
  stabs.reverbSend = 0.2f;

  // The pad opens the lift, carries the bridge and warms the last verse.
  std::vector<Note> padNotes = Sustain(lift, 0, 0.8f, kLift);
  Append(padNotes, Sustain(bridge, 0, 0.9f, kBridge));
  Append(padNotes, Sustain(verse, 0, 0.55f, kLast));
  Track pad = MakeTrack("pad", patches::Pad(), padNotes, 0.5f);
  pad.articulation = 0.95;
  pad.reverbSend = 0.4f;

  // Drums: full groove, a lighter one under the piano, half time in the bridge; a fill closes
  // every section, the last one rolling back into the top of the loop.
  constexpr double kKick = 36, kSnare = 50, kHat = 80;
  std::vector<Note> kicks = Groove("X.......X.......", kKick, kA, 8, "X.......X...x...");
  Append(kicks, Groove("X.......X.......", kKick, kAnswer, 8, "X.......X.x....."));
  Append(kicks, Groove("X.......X.......", kKick, kLift, 8, "X.......X...x..."));
  Append(kicks, Groove("x.......x.......", kKick, kPiano, 8, "x.......X......."));
  Append(kicks, Groove("X...............", kKick, kBridge, 8, "X.......X......."));
  Append(kicks, Groove("X.......X.......", kKick, kLast, 8, "X.......X.x.x..."));
  std::vector<Note> snares = Groove("....X.......X...", kSnare, kA, 8, "....X.......X.ox");
  Append(snares, Groove("....X.......X...", kSnare, kAnswer, 8, "....X...x.x.XxXx"));
  Append(snares, Groove("....X.......X...", kSnare, kLift, 8, "....X.......X.ox"));
  Append(snares, Groove("............o...", kSnare, kPiano, 8, "............X.ox"));
  Append(snares, Groove("........x.......", kSnare, kBridge, 8, "....o...x.x.xxXX"));
  Append(snares, Groove("....X.......X...", kSnare, kLast, 8, "....X.......XoXx"));
  std::vector<Note> hats = Groove("o.x.o.x.o.x.o.x.", kHat, kA, 24);
  Append(hats, Groove("..x...x...x...x.", kHat, kPiano, 8));
  Append(hats, Groove("....o.......o...", kHat, kBridge, 8));
  Append(hats, Groove("o.x.o.x.o.x.o.x.", kHat, kLast, 8));
  std::vector<Note> shakes = Groove("oxoooxoooxoooxoo", kHat, kAnswer, 16);
  Append(shakes, Groove("oxoooxoooxoooxoo", kHat, kPiano, 8));
  Append(shakes, Groove("oxoooxoooxoooxoo", kHat, kLast, 8));
  // Toms run down into the bridge and up out of it.
  std::vector<Note> toms = Score("r:2 G3:.25 E3:.25 D3:.25 C3:.25 A2:.5 r:.5", Bar(kBridge - 1));
  Append(toms, Score("r:3 C3:.25 D3:.25 E3:.25 G3:.25", Bar(kLast - 1)));

  Track kick = MakeTrack("kick", patches::Kick(), kicks, 0.9f);
  Track snare = MakeTrack("snare", patches::Snare(), snares, 1.0f);
  snare.reverbSend = 0.25f;
  Track hat = MakeTrack("hat", patches::HiHat(), hats, 1.5f);
  Track shaker = MakeTrack("shaker", patches::Shaker(), shakes, 1.5f);
  Track tom = MakeTrack("tom", patches::Tom(), toms, 0.6f);
  tom.reverbSend = 0.2f;
  for (Track* drum : {&kick, &snare, &hat, &shaker, &tom}) drum->holdSeconds = kDrumHold;

  ClipRecipe clip = Loop("Game/music", "background music: a light, cheerful loop in six sections", 120.0, Bar(kBars),
                         kEffectLevelDb - kMusicHeadroomDb,
                         {marimba, piano, whistle, bells, bass, stabs, pad, kick, snare, hat, shaker, tom}, 21);
  clip.arrangement.space.echoBeats = 0.75;
  clip.arrangement.space.echoFeedback = 0.3;
  return clip;
}

// The audio manager's track: a calmer 90 bpm piece in F major, 36 bars (96 s): the music-box
// verse (A), the verse answered with a flute line (A'), a lift where the flute takes the tune
// (B), four bars of bridge with the drums out, and the verse on electric piano (A'').
ClipRecipe CalmTrack() {
  const std::vector<std::string> verse = {"F", "Dm", "Bb", "C", "F", "Am", "Bb", "C"};
  const std::vector<std::string> answer = {"F", "Dm", "Bb", "C", "F", "Am", "Gm", "C"};
  const std::vector<std::string> lift = {"Dm", "Bb", "Gm", "C", "Am", "Dm", "Gm", "C"};
  const std::vector<std::string> bridge = {"Bb", "Am", "Gm", "C"};
  constexpr int kA = 0, kAnswer = 8, kLift = 16, kBridge = 24, kLast = 28, kBars = 36;

  const std::string tune =
      "A5:1.5 G5:.5 F5:2 | D5:1 F5:1 A5:2 | Bb5:1.5 A5:.5 F5:1 D5:1 | C5:1 E5:1 G5:2 | "
      "A5:1.5 C6:.5 A5:2 | G5:1 E5:1 C5:2 | D5:1 F5:1 Bb5:1.5 A5:.5 | G5:3 r:1";
  const std::string answered =
      "A5:1.5 G5:.5 F5:2 | D5:1 F5:1 A5:2 | Bb5:1.5 A5:.5 F5:1 D5:1 | C5:1 E5:1 G5:2 | "
      "C6:1.5 A5:.5 F5:2 | E5:1 A5:1 C6:2 | Bb5:1 G5:1 D5:1.5 E5:.5 | E5:2 G5:1 r:1";
  const std::string flute = "F4:4 | F4:2 A4:2 | D4:4 | E4:2 G4:2 | A4:4 | C5:2 A4:2 | Bb4:4 | G4:2 E4:2";
  const std::string lifted =
      "F5:1 A5:1 D6:2 | D6:1 C6:1 Bb5:2 | Bb5:1 A5:1 G5:2 | E5:1 G5:1 C5:1 r:1 | "
      "C5:1 E5:1 A5:2 | A5:1 G5:1 F5:2 | G5:1 Bb5:1 D6:1 C6:1 | Bb5:1 G5:1 E5:2";
  const std::string bridged = "D6:1 C6:1 Bb5:2 | C6:1 A5:1 E5:2 | D5:1 F5:1 Bb5:2 | G5:2 E5:1 r:1";

  // A softer strike than the chimes': this tune should lull, not glitter.
  Patch bell = patches::MusicBox();
  bell.fmIndex = 0.18;
  bell.envelope.attack = 0.006;
  std::vector<Note> bellNotes = Score(tune, Bar(kA));
  Append(bellNotes, Score(answered, Bar(kAnswer)));
  // In the lift the bells only answer, one high chord tone late in each bar.
  Append(bellNotes, Accompany(lift, {{3.0, 0.5, 6, 0, 0.5f}, {3.5, 0.5, 5, 0, 0.4f}}, kLift));
  Append(bellNotes, Score(bridged, Bar(kBridge)));
  Append(bellNotes, Voiced(Score(tune, Bar(kLast)), 12, 0.3f));
  Track bells = MakeTrack("music box", bell, bellNotes, 0.55f);
  bells.articulation = 0.9;
  bells.reverbSend = 0.35f;
  bells.echoSend = 0.25f;

  std::vector<Note> fluteNotes = Score(flute, Bar(kAnswer));
  Append(fluteNotes, Score(lifted, Bar(kLift)));
  Track whistle = MakeTrack("flute", patches::Whistle(), fluteNotes, 0.4f);
  whistle.articulation = 0.92;
  whistle.reverbSend = 0.35f;
  whistle.echoSend = 0.15f;

  // Up through the chord and back down, an eighth each; the answer breaks the chord instead,
  // and the bridge only holds it.
  std::vector<Figure> arpeggio, broken;
  const std::array<int, 8> order = {1, 2, 3, 5, 6, 5, 3, 2};
  const std::array<int, 8> brokenOrder = {1, 3, 2, 4, 3, 5, 4, 6};
  for (std::size_t i = 0; i < order.size(); ++i) {
    arpeggio.push_back({0.5 * static_cast<double>(i), 0.5, order[i], 0, i % 2 == 0 ? 0.8f : 0.6f});
    broken.push_back({0.5 * static_cast<double>(i), 0.5, brokenOrder[i], 0, i % 2 == 0 ? 0.75f : 0.55f});
  }
  std::vector<Note> pianoNotes = Accompany(verse, arpeggio, kA);
  Append(pianoNotes, Accompany(Chart({answer, lift}), broken, kAnswer));
  Append(pianoNotes, Sustain(bridge, 0, 0.6f, kBridge));
  Append(pianoNotes, Voiced(Accompany(verse, arpeggio, kLast), 0, 0.55f));
  // The last verse's tune, an octave down on the piano itself.
  Append(pianoNotes, Voiced(Score(tune, Bar(kLast)), -12, 0.95f));
  Track piano = MakeTrack("piano", patches::ElectricPiano(), pianoNotes, 0.6f);
  piano.articulation = 0.95;
  piano.reverbSend = 0.3f;

  std::vector<Note> bassNotes =
      Accompany(Chart({verse, answer, lift}), {{0.0, 2.0, 0, 0, 0.9f}, {2.0, 2.0, 0, 7, 0.7f}}, kA);
  Append(bassNotes, Accompany(bridge, {{0.0, 4.0, 0, 0, 0.8f}}, kBridge));
  Append(bassNotes, Accompany(verse, {{0.0, 1.5, 0, 0, 0.9f}, {1.5, 0.5, 0, 7, 0.6f}, {2.0, 2.0, 0, 7, 0.7f}}, kLast));
  Track bass = MakeTrack("bass", patches::Bass(), bassNotes, 0.35f);
  bass.articulation = 0.9;
  std::vector<Note> padNotes = Sustain(Chart({verse, answer, lift}), 0, 0.7f, kA);
  Append(padNotes, Sustain(bridge, 0, 0.85f, kBridge));
  Append(padNotes, Sustain(verse, 0, 0.7f, kLast));
  Track pad = MakeTrack("pad", patches::Pad(), padNotes, 0.4f);
  pad.articulation = 0.95;
  pad.reverbSend = 0.4f;

  constexpr double kKick = 36, kShake = 80, kRim = 60;
  std::vector<Note> kicks = Groove("x...............", kKick, kA, 8);
  Append(kicks, Groove("x.......x.......", kKick, kAnswer, 16, "x.......x...x..."));
  Append(kicks, Groove("x.......x.......", kKick, kLast, 8));
  std::vector<Note> shakes = Groove("o.x.o.x.o.x.o.x.", kShake, kA, 24);
  Append(shakes, Groove("................", kShake, kBridge, 3, "o.o.o.o.o.x.x.x."));
  Append(shakes, Groove("o.x.o.x.o.xoo.x.", kShake, kLast, 8));
  std::vector<Note> rims = Groove("........o.......", kRim, kLift, 8);
  Append(rims, Groove("........o.......", kRim, kLast, 8, "........o...o.o."));

  Track kick = MakeTrack("kick", patches::Kick(), kicks, 0.45f);
  Track shaker = MakeTrack("shaker", patches::Shaker(), shakes, 1.0f);
  Track rim = MakeTrack("rim", patches::Rim(), rims, 0.5f);
  rim.reverbSend = 0.3f;
  for (Track* drum : {&kick, &shaker, &rim}) drum->holdSeconds = kDrumHold;

  ClipRecipe clip = Loop("Bgm/bg1", "the audio manager's track: a calm, gentle loop in five sections", 90.0, Bar(kBars),
                         kEffectLevelDb - kMusicHeadroomDb + kManagerTrackBoostDb,
                         {bells, whistle, piano, bass, pad, kick, shaker, rim}, 31);
  clip.arrangement.space.echoBeats = 1.5;
  clip.arrangement.space.echoFeedback = 0.35;
  clip.arrangement.space.reverbSize = 0.75;
  return clip;
}

}  // namespace

std::vector<ClipRecipe> MusicClips() { return {GameMusic(), CalmTrack()}; }

}  // namespace game::synth
