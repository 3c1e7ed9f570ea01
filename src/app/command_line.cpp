/*
 * Turns the argument strings into an AppOptions. ParseCommandLine walks the arguments once,
 * matches each against a chain of option names and takes an option's value from the argument after
 * it, with ReadInt and ReadSize checking numbers. Rules that involve two options wait until the
 * loop has ended, so the order of options on the command line does not matter to them. The first
 * problem stops the parse with a one-line reason, leaving in the result whatever was read before
 * it.
 */
#include "app/command_line.h"

#include <charconv>

namespace game {

namespace {

// Accepts the number only if it fills the whole text and lies in the range, ends included. Empty
// text, "12x", " 5", "+5" and a value too large for int are refused, and out then keeps its old
// value.
bool ReadInt(const std::string& text, int min, int max, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// Splits at the first x or X, so 540x960 gives 540 and 960, while 540x960x2 fails because 960x2 is
// no number. The width is already stored when the height turns out wrong, as in 540x10.
bool ReadSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ReadInt(text.substr(0, x), 64, 8192, width) && ReadInt(text.substr(x + 1), 64, 8192, height);
}

}  // namespace

// Written by hand beside the parser: a new option, range or default has to be changed here as
// well.
std::string Usage() {
  return "usage:\n"
         "  reelhand                                   play in a window\n"
         "  reelhand --headless [--scene NAME] [--level N] [--frames N] [--input FILE]\n"
         "           [--screenshot PNG | --screenshot-every K --out DIR] [--prefs FILE] [--size WxH]\n"
         "           [--offline] [--verbose] [--assets DIR] [--services FILE] [--device FILE]\n"
         "           [--ads fill|nofill|slow|fail-display] [--consent-geography eea|other]\n"
         "  reelhand --validate-levels [--level N] [--report]  a bot plays every level along its hint path\n"
         "options:\n"
         "  --headless            no window; fixed 1/60 s frames; screenshots from an offscreen surface\n"
         "  --scene NAME          start with scene NAME instead of the game's first scene\n"
         "  --level N             start at level N (1 is the first)\n"
         "  --frames N            run N frames, then exit\n"
         "  --input FILE          replay the input script FILE (see README.md)\n"
         "  --screenshot PNG      write the last frame to PNG\n"
         "  --screenshot-every K  write every K-th frame to DIR/frame_NNNNNN.png (needs --out DIR)\n"
         "  --prefs FILE          keep preferences in FILE\n"
         "  --size WxH            window size in points, or the headless surface in pixels (default 540x960)\n"
         "  --offline             report the network as unreachable\n"
         "  --services FILE       services settings (app id, upload and remote-config addresses)\n"
         "  --device FILE         act as the device of profile FILE (assets/Devices/*.json)\n"
         "  --ads MODE            house ads: fill (always), nofill (never), slow (8 s loads), fail-display\n"
         "  --consent-geography G eea shows the consent form until the player chose; other (default) does not\n"
         "  --verbose             log everything to the console (by default only warnings and errors)\n"
         "  --assets DIR          read levels, sprites, sounds and fonts from DIR (default: the\n"
         "                        share/reelhand/assets found next to the program)\n"
         "  --validate-levels     play each level as a bot (win along the hint path, then into a hazard);\n"
         "                        with --level N only level N; exit status 1 when any level fails\n"
         "  --report              with --validate-levels: each level's route, wraps, rope used, hazards\n"
         "                        near the route, bot time and difficulty; fails when the order drops\n"
         "                        by more than a breather between neighbours\n";
}

// Fields whose option is absent keep what the caller put in them, and a repeated option overwrites
// the earlier value. --help only sets a flag, so the arguments after it are still checked.
bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& out, std::string* error) {
  auto fail = [error](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances i past the value, so the loop does not read it as an option. An empty or absent
    // value fails. A leading dash is let through, so --level -3 reaches ReadInt and gets the
    // message about level numbers.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--headless") {
      // Leaves ValidateLevels alone, so giving --headless with --validate-levels means the same in
      // either order.
      if (out.mode == AppOptions::Mode::Window) out.mode = AppOptions::Mode::Headless;
    } else if (arg == "--validate-levels") {
      out.mode = AppOptions::Mode::ValidateLevels;
    } else if (arg == "--report") {
      out.report = true;
    } else if (arg == "--offline") {
      out.offline = true;
    } else if (arg == "--ads") {
      if (!value(out.ads)) return fail("--ads needs fill, nofill, slow or fail-display");
      if (out.ads != "fill" && out.ads != "nofill" && out.ads != "slow" && out.ads != "fail-display") {
        return fail("--ads needs fill, nofill, slow or fail-display");
      }
    } else if (arg == "--consent-geography") {
      if (!value(out.consentGeography) || (out.consentGeography != "eea" && out.consentGeography != "other")) {
        return fail("--consent-geography needs eea or other");
      }
    } else if (arg == "--verbose") {
      out.verbose = true;
    } else if (arg == "--services") {
      if (!value(out.servicesFile)) return fail("--services needs a file");
    } else if (arg == "--scene") {
      if (!value(out.scene)) return fail("--scene needs a scene name");
    } else if (arg == "--input") {
      if (!value(out.inputFile)) return fail("--input needs a file");
    } else if (arg == "--screenshot") {
      if (!value(out.screenshot)) return fail("--screenshot needs a PNG file name");
    } else if (arg == "--out") {
      if (!value(out.outDir)) return fail("--out needs a folder");
    } else if (arg == "--assets") {
      if (!value(out.assetsDir)) return fail("--assets needs a folder");
    } else if (arg == "--device") {
      if (!value(out.deviceFile)) return fail("--device needs a device profile file");
    } else if (arg == "--prefs") {
      if (!value(out.prefsFile)) return fail("--prefs needs a file");
    } else if (arg == "--level") {
      // The lower bound of 1 keeps 0 free to mean that no level was given.
      if (!value(v) || !ReadInt(v, 1, 1000000, out.level)) return fail("--level needs a level number of 1 or more");
    } else if (arg == "--frames") {
      if (!value(v) || !ReadInt(v, 1, 100000000, out.frames)) return fail("--frames needs a frame count of 1 or more");
    } else if (arg == "--screenshot-every") {
      if (!value(v) || !ReadInt(v, 1, 100000000, out.screenshotEvery)) {
        return fail("--screenshot-every needs a frame count of 1 or more");
      }
    } else if (arg == "--size") {
      if (!value(v) || !ReadSize(v, out.width, out.height)) {
        return fail("--size needs WIDTHxHEIGHT, each 64 to 8192 (for example 540x960)");
      }
    } else if (arg.rfind("-", 0) == 0) {
      // rfind from position 0 tests for a leading dash. This branch has to follow the known names,
      // or it would catch them too.
      return fail("unknown option '" + arg + "' (reelhand --help lists them)");
    } else {
      return fail("unexpected argument '" + arg + "' (reelhand --help lists the options)");
    }
  }
  // Checked only now because --validate-levels may come after --report.
  if (out.report && out.mode != AppOptions::Mode::ValidateLevels)
    return fail("--report is only used with --validate-levels");
  if (!out.screenshot.empty() && out.screenshotEvery > 0) {
    return fail("use either --screenshot or --screenshot-every, not both");
  }
  // This and the next check make the pair stand or fall together: neither --out nor
  // --screenshot-every is accepted alone.
  if (out.screenshotEvery > 0 && out.outDir.empty()) return fail("--screenshot-every needs --out DIR");
  if (!out.outDir.empty() && out.screenshotEvery == 0) return fail("--out is only used with --screenshot-every");
  return true;
}

}  // namespace game
