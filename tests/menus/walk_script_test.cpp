// The new player's walk that `make run` plays headless really passes every screen it names:
// the launch is counted, the settings and the shop open, a level is won and the way home
// opens the level list with its interstitial, all without a warning or an error.
#include <gtest/gtest.h>

#include <string>

#include "app/app_runner.h"
#include "app/command_line.h"
#include "platform/core/log.h"

namespace {

std::string ConsoleOfWalk() {
  game::AppOptions o;
  o.mode = game::AppOptions::Mode::Headless;
  o.frames = 2520;
  // One literal: GCC 12 raises a false -Warray-bounds on string + literal for some path lengths.
  o.inputFile = REELHAND_SOURCE_DIR "/scripts/new-player-walk.txt";
  // Its taps are placed around the banner and native panels, so every ad fills, as the demo plays it.
  o.ads = "fill";
  o.verbose = true;
  platform::Log::SetConsoleOutput(true);
  testing::internal::CaptureStderr();
  std::string error;
  const int status = game::RunApp(o, &error);
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, game::kExitOk) << error;
  return console;
}

}  // namespace

TEST(NewPlayerWalkTest, TheDemoWalkPassesEveryScreenInOrder) {
  const std::string console = ConsoleOfWalk();
  size_t at = 0;
  for (const char* step : {"======launch 1 counted", "======popup cameraX", "showing a rewarded ad for 'ShopHand'",
                           "reward granted for 'ShopHand'", "======shop closed", "======level 1 won",
                           "======showOpenAds true", "======popup cameraX"}) {
    const size_t found = console.find(step, at);
    ASSERT_NE(found, std::string::npos) << "the walk never got to: " << step << "\n" << console.substr(at, 4000);
    at = found;
  }
  EXPECT_EQ(console.find("[error]"), std::string::npos);
  EXPECT_EQ(console.find("[warning]"), std::string::npos);
}
