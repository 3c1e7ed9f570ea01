// Whole runs of the app without a display: frames, screenshots, input scripts and exit
// statuses, in-process and as the real program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/app_runner.h"
#include "app/command_line.h"
#include "app/screen_shake_vibration.h"
#include "platform/backend/png_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/reachability.h"
#include "platform/services/url_opener.h"
#include "platform/services/vibration.h"
#include "support/test_support.h"

using game::AppOptions;
namespace fs = std::filesystem;

namespace {

// Each test runs in its own scratch folder with console logging off. SetUp creates the folder and
// TearDown deletes it with everything in it, so anything a run writes under `dir` needs no further
// cleanup.
class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsoleOutput(false);
    // The process id keeps test processes running at the same time apart. Tests in one process
    // reuse the same name, which works because TearDown empties it between them.
    dir = fs::temp_directory_path() / ("reelhand_app_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    platform::Log::SetConsoleOutput(true);
  }
  // The small 180x320 picture keeps frames cheap. Passing 0 for `frames` leaves the count open, so
  // something else, such as the input script, has to end the run.
  static AppOptions Headless(int frames) {
    AppOptions o;
    o.mode = AppOptions::Mode::Headless;
    o.frames = frames;
    o.width = 180;
    o.height = 320;
    return o;
  }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is handed back.
  std::string Write(const char* name, const std::string& text) {
    const fs::path file = dir / name;
    std::ofstream(file) << text;
    return file.string();
  }
  fs::path dir;
};

// The picture is read back from disk rather than only checked for existence, so this covers the
// PNG's content being loadable and its size following the options.
TEST_F(AppRunTest, AHeadlessRunWritesTheLastFrame) {
  AppOptions o = Headless(3);
  o.screenshot = (dir / "last.png").string();
  std::string error;
  ASSERT_EQ(game::RunApp(o, &error), game::kExitOk) << error;
  platform::PixelImage png;
  ASSERT_TRUE(platform::LoadPng(o.screenshot, png, &error)) << error;
  EXPECT_EQ(png.width, 180);
  EXPECT_EQ(png.height, 320);
}

TEST_F(AppRunTest, ScreenshotsEveryKFramesAndAScriptedQuitEndsTheRunEarly) {
  // 600 is only a ceiling. If the scripted quit were ignored, the run would leave 300 pictures
  // instead of three.
  AppOptions o = Headless(600);
  o.screenshotEvery = 2;
  o.outDir = (dir / "shots").string();
  o.inputFile = Write("quit.txt", "0.05 down 90 160\n0.1 quit\n");
  std::string error;
  ASSERT_EQ(game::RunApp(o, &error), game::kExitOk) << error;
  // Quit is queued for frame 6 (0.1 s) and ends the run after it: frames 2, 4 and 6 are kept.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(o.outDir)) names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no fixed order. The zero-padded frame numbers make text
  // order the same as frame order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame_000002.png", "frame_000004.png", "frame_000006.png"}));
}

// With a picture for each frame, the number of files is the number of frames that ran. At 60
// frames a second the frames end near 0.017, 0.033 and 0.05 s, so the event at 0.04 s needs the
// third.
TEST_F(AppRunTest, WithoutAFrameCountAScriptedRunEndsWithItsScript) {
  AppOptions o = Headless(0);
  o.screenshotEvery = 1;
  o.outDir = (dir / "all").string();
  o.inputFile = Write("short.txt", "0.02 down 10 10\n0.04 up 10 10\n");
  std::string error;
  ASSERT_EQ(game::RunApp(o, &error), game::kExitOk) << error;
  const auto frames = std::distance(fs::directory_iterator(o.outDir), fs::directory_iterator());
  EXPECT_EQ(frames, 3);  // 0.04 s lands in the third frame
}

// The bot plays the shipped catalogue's rows, each its own template, without an error line: a
// run that boots at the logo would never read the catalogue and play stand-in templates.
TEST_F(AppRunTest, ValidatingOneLevelPlaysTheCataloguesTemplateQuietly) {
  AppOptions o;
  o.mode = AppOptions::Mode::ValidateLevels;
  o.level = 21;  // the first row past the first twenty, whose template number differs from it
  // SetUp switched console logging off. It has to be on again here, or the later search for
  // "[error]" would find nothing whatever the run logged.
  platform::Log::SetConsoleOutput(true);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string error;
  const int status = game::RunApp(o, &error);
  // Both captures end before the first expectation, so a failure message reaches the real console
  // and can quote what the run printed.
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  platform::Log::SetConsoleOutput(false);
  EXPECT_EQ(status, game::kExitOk) << error << out;
  EXPECT_NE(out.find("level 21 (template "), std::string::npos) << out;
  // The check above matches any template number, including -1, so the -1 case has to be ruled out
  // separately.
  EXPECT_EQ(out.find("(template -1)"), std::string::npos) << out;
  EXPECT_NE(out.find("1 passed, 0 failed"), std::string::npos) << out;
  EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
}

// Each row pairs options with the status and part of the reason they must give. Inputs that cannot
// be used end with kExitUsage, while a picture that cannot be written after valid options ends
// with kExitFailed.
TEST_F(AppRunTest, FailuresEndWithAReasonAndAStatus) {
  struct Case {
    const char* what;
    AppOptions options;
    int status;
    std::string reason;
  };
  AppOptions unknownScene = Headless(1);
  unknownScene.scene = "Nowhere";
  AppOptions badScript = Headless(1);
  badScript.inputFile = Write("bad.txt", "0.1 down 1 2\n0.2 wiggle\n");
  AppOptions missingScript = Headless(1);
  missingScript.inputFile = (dir / "none.txt").string();
  AppOptions folderScript = Headless(1);
  folderScript.inputFile = dir.string();
  AppOptions pipePrefs = Headless(1);
  pipePrefs.prefsFile = (dir / "prefs.fifo").string();
  // Opening a named pipe for reading normally waits until someone opens it for writing. Nobody
  // does here, so the run has to recognise the kind of file first, or the test would hang.
  ASSERT_EQ(::mkfifo(pipePrefs.prefsFile.c_str(), 0600), 0);
  AppOptions folderPrefs = Headless(1);
  folderPrefs.prefsFile = dir.string();
  AppOptions unwritable = Headless(1);
  // None of the folders between `dir` and the file exist, so the write fails although the options
  // themselves are well formed.
  unwritable.screenshot = (dir / "no" / "such" / "folder" / "x.png").string();
  const Case cases[] = {
      {"unknown scene", unknownScene, game::kExitUsage, "unknown scene 'Nowhere'"},
      {"bad script", badScript, game::kExitUsage, "bad.txt', line 2: unknown event 'wiggle'"},
      {"missing script", missingScript, game::kExitUsage, "cannot read the input script"},
      {"script is a folder", folderScript, game::kExitUsage,
       "the input script '" + dir.string() + "' is a folder, not a file"},
      {"prefs is a pipe", pipePrefs, game::kExitUsage, "prefs.fifo' is a named pipe, not a file"},
      {"prefs is a folder", folderPrefs, game::kExitUsage, "the preferences file '" + dir.string() + "' is a folder"},
      {"unwritable screenshot", unwritable, game::kExitFailed, "cannot write"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after one fails, with `what` naming the
  // row. `error` is new on each turn, so a reason cannot carry over from the row before.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(game::RunApp(c.options, &error), c.status) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST_F(AppRunTest, AWindowRunStepsRealFramesAndKeepsItsLastFrame) {
  // SDL's offscreen driver, asked for by name, stands in for a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Both drivers are chosen before RunApp because SDL reads these variables when it starts its
  // video and audio. The dummy driver needs no sound device. The settings stay in place for later
  // tests in this process.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AppOptions o;
  // The script holds no quit, so the frame count is what ends this run.
  o.frames = 3;
  o.width = 200;
  o.height = 360;
  o.screenshot = (dir / "window.png").string();
  // The preferences go into the scratch folder, so what the run saves is deleted with it.
  o.prefsFile = (dir / "prefs.json").string();
  o.inputFile = Write("keys.txt", "0 key Space\n0 down 100 100\n");
  std::string error;
#if defined(__SANITIZE_ADDRESS__)
  // SDL keeps a few kilobytes for good once a window exists on its offscreen driver.
  __lsan_disable();
#endif
  const int status = game::RunApp(o, &error);
#if defined(__SANITIZE_ADDRESS__)
  // Every disable needs its matching enable. It comes before the ASSERT below, which returns from
  // the test on failure and would otherwise leave leak checking off for the tests that follow.
  __lsan_enable();
#endif
  ASSERT_EQ(status, game::kExitOk) << error;
  platform::PixelImage png;
  ASSERT_TRUE(platform::LoadPng(o.screenshot, png, &error)) << error;
  EXPECT_EQ(png.width, 200);
  EXPECT_EQ(png.height, 360);
}

TEST(AppServicesTest, OfflineRunsReportTheNetworkUnreachable) {
  platform::Engine engine;
  AppOptions o;
  o.mode = AppOptions::Mode::Headless;
  o.offline = true;
  game::InstallLocalServices(o);
  EXPECT_EQ(platform::Network::GetInternetReachability(), platform::NetworkReachability::NotReachable);
  // A dynamic_cast of a pointer gives null for any other class, so these checks pin down which
  // implementation was installed, not just how it behaves.
  EXPECT_NE(dynamic_cast<platform::LocalReachability*>(&platform::Network::service.Get()), nullptr);
  // A headless run never opens a browser; a window run hands addresses to the system.
  EXPECT_NE(dynamic_cast<platform::HeadlessUrlOpener*>(&platform::Browser::service.Get()), nullptr);
  EXPECT_NE(dynamic_cast<game::ScreenShakeVibration*>(&platform::Vibration::service.Get()), nullptr);
  o.mode = AppOptions::Mode::Window;
  // Installing again replaces the earlier choice. Only the mode has changed, so the different
  // opener must come from it.
  game::InstallLocalServices(o);
  EXPECT_NE(dynamic_cast<platform::SystemUrlOpener*>(&platform::Browser::service.Get()), nullptr);
}

// The real program, as tools and scripts call it.
struct Outcome {
  // The program's exit status, or -1 if it could not be started or did not exit normally, for
  // example when a signal ended it.
  int status;
  std::string output;
};

// Runs the built program through the shell and waits for it to end. The shell splits `arguments`
// into words, so a value containing spaces needs its own quotes. Error output is merged into the
// same pipe, which lets tests check the reasons printed there.
Outcome RunProgram(const std::string& arguments) {
  const std::string command = testing_support::BuildDir() + "/reelhand " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Outcome out{-1, {}};
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out.output += buffer;
  // pclose returns a wait status, not the exit status itself, so the WIF and WEXIT macros have to
  // unpack it. The pipe has been read to its end by now, so the program cannot be stuck on a full
  // pipe.
  const int raw = pclose(pipe);
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// The statuses are written as plain 0 and 2 because those are the numbers a calling script sees.
// Changing the constants behind them should fail here.
TEST(AppProgramTest, ExitStatusesAndOneLineReasons) {
  const Outcome ok = RunProgram("--headless --frames 1 --size 120x200");
  EXPECT_EQ(ok.status, 0) << ok.output;
  const Outcome usage = RunProgram("--headless --frames none");
  EXPECT_EQ(usage.status, 2);
  // Comparing the whole output shows that a usage mistake prints this line and nothing else. The
  // unknown scene below is only searched for, which leaves room for other output around it.
  EXPECT_EQ(usage.output, "reelhand: --frames needs a frame count of 1 or more\n");
  const Outcome scene = RunProgram("--headless --frames 1 --scene Nowhere --size 120x200");
  EXPECT_EQ(scene.status, 2);
  EXPECT_NE(scene.output.find("reelhand: unknown scene 'Nowhere'\n"), std::string::npos) << scene.output;
  const Outcome help = RunProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--screenshot-every K"), std::string::npos);
}

}  // namespace
