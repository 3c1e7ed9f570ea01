#pragma once
// The reelhand command line: what a run does (play in a window, run headless), which scene
// and level it starts with, how many frames, the input script, screenshots, the preference
// file, the screen size, the resource root, whether the network is forced off and how much the
// log shows.

#include <string>
#include <vector>

namespace game {

struct AppOptions {
  /// Window: play on screen. Headless: no window, a fixed 1/60 s frame, screenshots from an
  /// offscreen surface. ValidateLevels: headless, a bot plays every level of the catalogue.
  enum class Mode { Window, Headless, ValidateLevels };

  /// What the run does.
  Mode mode = Mode::Window;
  /// The first scene; empty starts the game's own first scene.
  std::string scene;
  /// The level to start at, 1 being the first; 0 leaves it to the saved progress.
  int level = 0;
  /// Frames to run; 0 runs until the game quits (headless: until the input script has ended).
  int frames = 0;
  /// An input script to replay (see README.md, "Input scripts").
  std::string inputFile;
  /// A PNG written after the last frame.
  std::string screenshot;
  /// A PNG every `screenshotEvery` frames into `outDir` (frame_000030.png, ...).
  int screenshotEvery = 0;
  std::string outDir;
  /// The preference file; empty uses SDL's per-user folder (a window run) or memory (headless).
  std::string prefsFile;
  /// Window size in points, or the headless surface in pixels.
  int width = 540;
  int height = 960;
  /// The resource root (the folder holding Levels/, Sprites/, Fonts/...); empty finds the one
  /// next to the program.
  std::string assetsDir;
  /// The services settings file; empty uses assets/Services/services.json.
  std::string servicesFile;
  /// Network reachability reports unreachable.
  bool offline = false;
  /// The house ad network's behaviour: empty keeps assets/TextAsset/AdNetwork.json; "fill",
  /// "nofill", "slow" or "fail-display" override it.
  std::string ads;
  /// Where the consent tool places the player: "eea" asks for consent, "other" does not.
  std::string consentGeography = "other";
  /// The console shows every log line (traces too), not only warnings and errors.
  bool verbose = false;
  /// A device profile (API level, safe area, banner heights); empty is a plain phone.
  std::string deviceFile;
  /// With --validate-levels: measure each level and check that the catalogue's order rises.
  bool report = false;
  /// Print the usage and exit.
  bool help = false;
};

/// Reads `args` (without the program name) into `out`; false with a one-line reason in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& out, std::string* error);
/// The usage text printed by --help.
std::string Usage();

}  // namespace game
