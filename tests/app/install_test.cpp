// An installed copy (cmake --install into a scratch prefix) runs a level when started from
// another folder, finding its resource root next to itself or where --assets says.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/png_file.h"
#include "platform/render/sprite.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status;
  std::string output;
};

// Runs `command` through the shell with its output caught (arguments are our own paths).
Outcome RunShell(const std::string& command) {
  Outcome out{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out.output += buffer;
  const int raw = pclose(pipe);
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// Appended, not "'" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal before a temporary.
std::string Quoted(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// The cmake that configured this build, read from its cache.
std::string CMakeOfThisBuild() {
  std::ifstream cache(fs::path(testing_support::BuildDir()) / "CMakeCache.txt");
  const std::string key = "CMAKE_COMMAND:INTERNAL=";
  for (std::string line; std::getline(cache, line);) {
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  }
  return "cmake";
}

// Makes a scratch folder with an install prefix and an unrelated working folder; removes it all.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / ("reelhand-install-" + std::to_string(::getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(Elsewhere());
  }
  void TearDown() override { fs::remove_all(scratch_); }

  fs::path Prefix() const { return scratch_ / "prefix"; }
  fs::path Assets() const { return Prefix() / "share" / "reelhand" / "assets"; }
  fs::path Elsewhere() const { return scratch_ / "elsewhere"; }
  // Starts the installed program from the unrelated folder `Elsewhere()`.
  Outcome Game(const std::string& arguments) const {
    return RunShell("cd " + Quoted(Elsewhere()) + " && " + Quoted(Prefix() / "bin" / "reelhand") + " " + arguments);
  }

  fs::path scratch_;
};

// One test, so the program and every asset are copied once.
TEST_F(InstallTest, AnInstalledCopyStartedFromAnotherFolderPlaysALevel) {
  const Outcome installed = RunShell(Quoted(CMakeOfThisBuild()) + " --install " + Quoted(testing_support::BuildDir()) +
                                     " --prefix " + Quoted(Prefix()));
  ASSERT_EQ(installed.status, 0) << installed.output;
  EXPECT_TRUE(fs::is_regular_file(Prefix() / "bin" / "reelhand"));
  EXPECT_TRUE(fs::is_regular_file(Assets() / "TextAsset" / "Level.txt"));
  EXPECT_TRUE(fs::is_regular_file(Assets() / "Levels" / "Level3.json"));
  EXPECT_TRUE(fs::is_regular_file(Assets() / "Fonts" / "DejaVuSans.ttf"));
  EXPECT_TRUE(fs::is_regular_file(Assets() / "Fonts" / "DejaVuSans-Bold.ttf"));

  const Outcome run = Game("--headless --level 3 --frames 60 --screenshot x.png");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("DejaVuSans.ttf"), std::string::npos) << "the fonts were not found:\n" << run.output;
  platform::PixelImage shot;
  std::string error;
  ASSERT_TRUE(platform::LoadPng((Elsewhere() / "x.png").string(), shot, &error)) << error;
  EXPECT_EQ(shot.width, 540);
  EXPECT_EQ(shot.height, 960);

  // Without a resource root next to it the program says so; --assets points it elsewhere.
  const fs::path moved = scratch_ / "moved-assets";
  fs::rename(Assets(), moved);
  const Outcome lost = Game("--headless --frames 1 --size 120x200");
  EXPECT_EQ(lost.status, 1);
  EXPECT_NE(lost.output.find("no resource root next to the program"), std::string::npos) << lost.output;
  const Outcome missing = Game("--headless --frames 1 --size 120x200 --assets " + Quoted(scratch_ / "nowhere"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.output.find("--assets: '"), std::string::npos) << missing.output;
  const Outcome given = Game("--headless --level 3 --frames 5 --size 120x200 --assets " + Quoted(moved));
  EXPECT_EQ(given.status, 0) << given.output;
}

}  // namespace
