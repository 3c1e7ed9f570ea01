// The navigation sample played headless through its input script: every lifecycle line in
// the order the walk produces it, the back key ignored while the loading screen is up, and
// "DTop" told once of its replacement while the stacked "DSelect" is told nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "support/test_support.h"

namespace {

std::vector<std::string> LifecycleLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    for (const char* hook : {" OnActive", " OnShown", " OnHidden", " OnReFocus"}) {
      const std::string h(hook);
      if (line.size() >= h.size() && line.compare(line.size() - h.size(), h.size(), h) == 0) {
        const size_t start = line.find("] ");
        lines.push_back(start == std::string::npos ? line : line.substr(start + 2));
      }
    }
  }
  return lines;
}

TEST(SampleWalkTest, TheScriptedWalkLogsEveryNotificationInOrder) {
  const std::string command = testing_support::BuildDir() +
                              "/reelhand --headless --scene DStart --verbose --input " REELHAND_SOURCE_DIR
                              "/scripts/navigation_sample_walk.txt 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int raw = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
  const std::vector<std::string> expected = {
      "DTop OnActive", "DTop OnShown",
      // Two pop-ups of one scene, each with its own payload, shown after their animations.
      "Popup1 OnActive", "Popup2 OnActive", "Popup1 OnShown", "Popup2 OnShown",
      // The back key closes the top one; the close button the other.
      "Popup2 OnHidden", "Popup1 OnReFocus", "Popup1 OnHidden", "DTop OnReFocus", "DSelect OnActive", "DSelect OnShown",
      // The game button replaces the main screen: DTop hears of it once, DSelect not at all.
      "DTop OnHidden", "DGame OnActive", "DGame OnShown",
      // The back key during the loading screen changes nothing; then DTop comes back.
      "DGame OnHidden", "DTop OnActive", "DTop OnShown"};
  EXPECT_EQ(LifecycleLines(output), expected) << output;
  EXPECT_EQ(output.find("[warning]"), std::string::npos) << output;
  EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
}

}  // namespace
