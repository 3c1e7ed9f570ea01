// reelhand-synth: renders every sound of the game from its recipe and writes its file (WAV for
// short cues, Ogg Vorbis for the music).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/synth/analysis.h"
#include "tools/synth/recipes.h"
#include "tools/synth/wav.h"

namespace {

using namespace game::synth;

// Printed to stdout for --help, and to stderr ahead of the reason when the arguments are wrong.
constexpr const char* kUsage =
    "usage: reelhand-synth --out DIR [--only PATH]... [--summary]\n"
    "       reelhand-synth --list\n"
    "Writes every clip (or only the named ones, e.g. --only Game/win) as DIR/PATH.wav or\n"
    "DIR/PATH.ogg; --summary prints each clip's length, peak, loudness and size as it is written.";

// Returns the exit code 1, so main can report and leave in one statement.
int Fail(const std::string& reason) {
  std::fprintf(stderr, "reelhand-synth: %s\n", reason.c_str());
  return 1;
}

// One line of numbers per clip: what a listener would check by ear, read off instead.
void PrintSummary(const ClipRecipe& recipe, const Signal& signal, std::size_t bytes) {
  // Loops are read over their whole length and other clips by their short-term level, since a
  // brief cue has no long steady part to average.
  const double seconds = static_cast<double>(signal.size()) / kSampleRate;
  const double level = recipe.IsLoop() ? IntegratedLevelDb(signal) : ShortTermLevelDb(signal);
  std::printf("%-22s %6.2f s  peak %6.2f dBFS  %s %6.2f dBFS", recipe.path.c_str(), seconds, PeakDb(signal),
              recipe.IsLoop() ? "level" : "short-term", level);
  // The seam step is the jump from the last sample back to the first. It is printed beside the
  // 99.9th percentile of the clip's own steps, because a seam much larger than that would be heard
  // as a click.
  if (recipe.IsLoop() && !signal.empty())
    std::printf("  seam step %.4f (99.9%% of steps <= %.4f)", std::abs(signal.back() - signal.front()),
                StepPercentile(signal, 0.999));
  // Adding 512 rounds to the nearest KB: 1535 bytes prints 1 and 1536 prints 2.
  std::printf("  %zu KB\n", (bytes + 512) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> only;
  bool list = false, summary = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last fails this test and falls through to the error
    // branch below.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      only.push_back(argv[++i]);
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--summary") {
      summary = true;
    } else if (arg == "--help" || arg == "-h") {
      std::puts(kUsage);
      return 0;
    } else {
      std::fprintf(stderr, "%s\n", kUsage);
      return Fail("unknown or incomplete argument '" + arg + "'");
    }
  }

  const std::vector<ClipRecipe> clips = GameClips();
  // Listing comes before the --out check, so it works without a directory.
  if (list) {
    for (const ClipRecipe& clip : clips) std::printf("%-22s %s\n", clip.path.c_str(), clip.description.c_str());
    return 0;
  }
  if (out.empty()) {
    std::fprintf(stderr, "%s\n", kUsage);
    return Fail("--out DIR is required");
  }
  // Every requested name is checked before anything is rendered, so a mistyped path writes no
  // files at all.
  for (const std::string& path : only)
    if (!FindClip(clips, path)) return Fail("no clip named '" + path + "' (see --list)");

  // Clips are rendered in GameClips order, whatever the order of --only, and a path given twice is
  // still written once. The first failure ends the run, leaving the clips already written in
  // place.
  for (const ClipRecipe& clip : clips) {
    if (!only.empty() && std::find(only.begin(), only.end(), clip.path) == only.end()) continue;
    const Signal signal = RenderClip(clip);
    const std::string file = out + "/" + clip.FileName();
    const std::vector<std::uint8_t> bytes = EncodeClip(clip, signal);
    if (bytes.empty()) return Fail(file + ": the encoder refused the clip's settings");
    if (std::string error = WriteFileAtomically(file, bytes); !error.empty()) return Fail(error);
    if (summary) PrintSummary(clip, signal, bytes.size());
  }
  return 0;
}
