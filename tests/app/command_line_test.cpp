// The reelhand command line: every option read into its field, and every mistake refused with
// a one-line reason.
#include <gtest/gtest.h>

#include "app/command_line.h"

using game::AppOptions;

namespace {

// For argument lists that must parse. ASSERT cannot be used in a function that returns a value, so
// a refusal is recorded as a failure and the options come back as the parser left them. The list
// starts with the first option, without the program's name.
AppOptions Parse(std::vector<std::string> args) {
  AppOptions options;
  std::string error;
  EXPECT_TRUE(game::ParseCommandLine(args, options, &error)) << error;
  return options;
}

TEST(CommandLineTest, NoArgumentsPlaysInAWindow) {
  const AppOptions o = Parse({});
  EXPECT_EQ(o.mode, AppOptions::Mode::Window);
  // 0 means that no count was given. It cannot be asked for: `--frames 0` is refused below.
  EXPECT_EQ(o.frames, 0);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_FALSE(o.offline);
}

// The values all differ, so two options stored in each other's fields would show up.
TEST(CommandLineTest, EveryOptionReachesItsField) {
  const AppOptions o =
      Parse({"--headless", "--scene", "GamePlay",           "--level",   "12",       "--frames", "90",
             "--input",    "run.txt", "--screenshot-every", "30",        "--out",    "shots",    "--prefs",
             "p.json",     "--size",  "1080x1920",          "--offline", "--assets", "res"});
  EXPECT_EQ(o.mode, AppOptions::Mode::Headless);
  EXPECT_EQ(o.scene, "GamePlay");
  EXPECT_EQ(o.level, 12);
  EXPECT_EQ(o.frames, 90);
  EXPECT_EQ(o.inputFile, "run.txt");
  EXPECT_EQ(o.screenshotEvery, 30);
  EXPECT_EQ(o.outDir, "shots");
  EXPECT_EQ(o.prefsFile, "p.json");
  EXPECT_EQ(o.width, 1080);
  EXPECT_EQ(o.height, 1920);
  EXPECT_TRUE(o.offline);
  EXPECT_EQ(o.assetsDir, "res");
  // Parsed on its own because it may not be combined with --screenshot-every, used above.
  EXPECT_EQ(Parse({"--screenshot", "a.png"}).screenshot, "a.png");
  EXPECT_TRUE(Parse({"--help"}).help);
  // --report comes before the option it depends on, so that rule can only be judged once all
  // arguments are read.
  const AppOptions report = Parse({"--report", "--validate-levels"});
  EXPECT_EQ(report.mode, AppOptions::Mode::ValidateLevels);
  EXPECT_TRUE(report.report);
}

TEST(CommandLineTest, MistakesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // A part of the message, not all of it: `--frames ten` may also go on with "of 1 or more".
    const char* reason;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"level3"}, "unexpected argument 'level3'"},
      {{"--frames"}, "--frames needs a frame count"},
      {{"--frames", "0"}, "--frames needs a frame count of 1 or more"},
      {{"--frames", "ten"}, "--frames needs a frame count"},
      {{"--frames", "12x"}, "--frames needs a frame count"},
      {{"--level", "-2"}, "--level needs a level number"},
      {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT, each 64 to 8192"},
      {{"--size", "540x960x2"}, "--size needs WIDTHxHEIGHT"},
      {{"--scene"}, "--scene needs a scene name"},
      {{"--assets"}, "--assets needs a folder"},
      {{"--scene", ""}, "--scene needs a scene name"},
      {{"--screenshot", "a.png", "--screenshot-every", "5", "--out", "d"}, "either --screenshot or --screenshot-every"},
      {{"--screenshot-every", "5"}, "--screenshot-every needs --out DIR"},
      {{"--out", "d"}, "--out is only used with --screenshot-every"},
      {{"--headless", "--report"}, "--report is only used with --validate-levels"},
  };
  // Later rows combine options that are valid one by one, such as --out without
  // --screenshot-every, so the parser must also check them against each other.
  for (const Case& c : cases) {
    AppOptions options;
    std::string error;
    EXPECT_FALSE(game::ParseCommandLine(c.args, options, &error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    // The reason is printed as a single line, so it must not contain a line break of its own.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
