// What a run prints and who switches the log: a healthy run shows no warning or error, --verbose
// shows the traces, and the log switch a component asks for is applied by the app, for that
// run only.
#include <gtest/gtest.h>

#include <string>

#include "analytics/my_firebase.h"
#include "app/app_runner.h"
#include "app/command_line.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_settings.h"
#include "platform/core/time.h"

using game::AppOptions;
using platform::Log;
using platform::LogLevel;
using platform::ProcessSettings;

namespace {

TEST(VerboseOptionTest, VerboseIsOffUnlessAsked) {
  AppOptions plain, verbose;
  std::string error;
  ASSERT_TRUE(game::ParseCommandLine({"--headless"}, plain, &error)) << error;
  ASSERT_TRUE(game::ParseCommandLine({"--headless", "--verbose", "--frames", "3"}, verbose, &error)) << error;
  EXPECT_FALSE(plain.verbose);
  EXPECT_TRUE(verbose.verbose);
  EXPECT_EQ(verbose.frames, 3);
  EXPECT_NE(game::Usage().find("--verbose"), std::string::npos);
}

TEST(ProcessSettingsTest, TheComponentAsksAndOnlyTheAppSwitchesTheProcessLog) {
  platform::Engine engine;
  platform::GameObject* holder = platform::GameObject::Create("MyFirebase");
  holder->SetActive(false);
  game::MyFirebase* firebase = holder->AddComponent<game::MyFirebase>();
  firebase->debug = false;  // a release build
  holder->SetActive(true);  // wakes with the switch set, as a prefab would

  EXPECT_EQ(game::MyFirebase::Get(), firebase);
  EXPECT_EQ(platform::Time::GetTargetFrameRate(), 60);
  EXPECT_EQ(ProcessSettings::GetRequestedLogEnabled(), false);
  EXPECT_TRUE(Log::IsEnabled()) << "waking a component changes no process setting";

  {
    AppOptions options;
    const game::ProcessLogScope run(options);
    ProcessSettings::ApplyToProcess();
    EXPECT_FALSE(Log::IsEnabled());
  }
  EXPECT_TRUE(Log::IsEnabled()) << "the run's switch ends with the run";
}

TEST(ProcessSettingsTest, NothingAskedLeavesTheLogAsItIsAndANewEngineForgetsTheWish) {
  {
    platform::Engine engine;
    ProcessSettings::ApplyToProcess();
    EXPECT_TRUE(Log::IsEnabled());
    ProcessSettings::SetLogEnabled(false);
  }
  platform::Engine next;
  EXPECT_EQ(ProcessSettings::GetRequestedLogEnabled(), std::nullopt);
}

// What a headless run of `frames` frames printed on the console.
std::string ConsoleOfRun(bool verbose, int frames, int level = 0) {
  AppOptions o;
  o.mode = AppOptions::Mode::Headless;
  o.frames = frames;
  o.level = level;
  o.width = 180;
  o.height = 320;
  o.verbose = verbose;
  Log::SetConsoleOutput(true);
  testing::internal::CaptureStderr();
  std::string error;
  const int status = game::RunApp(o, &error);
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, game::kExitOk) << error;
  EXPECT_EQ(Log::GetConsoleLevel(), LogLevel::Warning) << "the run put the console level back";
  return console;
}

TEST(ProcessLogTest, AHealthyRunPrintsNoWarningOrErrorAndVerboseShowsTheTraces) {
  struct Case {
    int level;
    int frames;
  };
  for (const Case c : {Case{0, 60}, Case{3, 300}}) {
    const std::string quiet = ConsoleOfRun(false, c.frames, c.level);
    EXPECT_EQ(quiet, "") << "level " << c.level;
  }
  const std::string verbose = ConsoleOfRun(true, 2, 1);
  EXPECT_NE(verbose.find("[debug] ======currentLevel 0"), std::string::npos) << verbose;
  EXPECT_EQ(verbose.find("[error]"), std::string::npos) << verbose;
}

}  // namespace
