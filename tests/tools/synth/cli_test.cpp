// The reelhand-synth command line: what it lists and writes, and how it refuses bad requests.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tools/synth/recipes.h"
#include "tools/synth/wav.h"

using namespace game::synth;

namespace {

// A status of -1 means the command could not be started or did not exit normally. Real exit codes
// run from 0 to 255, so the two cannot be confused.
struct Outcome {
  int status = -1;
  std::string output;  // standard output and error together
};

// The arguments go through a shell unquoted, so spaces separate them and a path passed here must
// not contain any.
Outcome Synth(const std::string& arguments) {
  // popen captures standard output alone; without the redirect, anything printed to standard error
  // would be missing from the output.
  const std::string command = testing_support::BuildDir() + "/reelhand-synth " + arguments + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int raw = pclose(pipe);
  // pclose returns a wait status, not the exit code: on Linux an exit code of 1 arrives as 256 and
  // has to be unpacked.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

class SynthCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming the folder after the test keeps tests that run side by side from deleting each
    // other's files.
    folder = std::filesystem::temp_directory_path() /
             ("reelhand_synth_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an aborted run could break the checks that a clip was not written. The folder
    // is not recreated here, so a test that needs it beforehand must make it.
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(SynthCommandTest, ListNamesEveryClip) {
  const Outcome run = Synth("--list");
  EXPECT_EQ(run.status, 0) << run.output;
  for (const ClipRecipe& clip : GameClips()) EXPECT_NE(run.output.find(clip.path), std::string::npos) << clip.path;
}

TEST_F(SynthCommandTest, OnlyWritesTheNamedClipsAsTheirRecipesRenderThem) {
  const Outcome run =
      Synth("--out " + folder.string() + " --only Game/button --only Sfx/sfx_button_tap --only Game/win --summary");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Game/button"), std::string::npos) << run.output;
  const std::vector<ClipRecipe> clips = GameClips();
  for (const char* path : {"Game/button", "Sfx/sfx_button_tap"}) {
    SCOPED_TRACE(path);
    const WavResult read = ReadWav((folder / (std::string(path) + ".wav")).string());
    ASSERT_TRUE(read.ok()) << read.error;
    // The expected samples are rendered afresh, so rendering must be repeatable to the last 16-bit
    // step.
    EXPECT_EQ(read.wav.samples, ToPcm16(RenderClip(*FindClip(clips, path))));
  }
  // A compressed clip is written as .ogg, byte for byte what its recipe encodes to.
  const ClipRecipe& win = *FindClip(clips, "Game/win");
  ASSERT_EQ(win.format, FileFormat::OggVorbis);
  std::ifstream file(folder / "Game" / "win.ogg", std::ios::binary);
  ASSERT_TRUE(file);
  const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, EncodeClip(win, RenderClip(win)));
  EXPECT_FALSE(std::filesystem::exists(folder / "Game" / "win.wav"));
  // This clip was not requested. Both extensions are checked, so the test holds whichever format
  // its recipe uses.
  EXPECT_FALSE(std::filesystem::exists(folder / "Game" / "lose.ogg"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Game" / "lose.wav"));
}

TEST_F(SynthCommandTest, BadRequestsFailWithAOneLineReason) {
  // SetUp leaves no folder behind, and fopen would not create one for the blocker.
  std::filesystem::create_directories(folder);
  {
    // A plain file occupies the path, so no folder can be made there.
    std::FILE* blocker = std::fopen((folder / "blocker").string().c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
  }
  struct Case {
    std::string arguments;
    std::string reason;
  };
  const Case cases[] = {
      {"", "--out DIR is required"},
      {"--loud", "unknown or incomplete argument '--loud'"},
      {"--out", "unknown or incomplete argument '--out'"},
      {"--out " + folder.string() + " --only Game/nope", "no clip named 'Game/nope'"},
      {"--out " + (folder / "blocker").string() + " --only Game/button", "cannot create folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome run = Synth(c.arguments);
    EXPECT_NE(run.status, 0);
    // The usage may come first; the last line says what was wrong.
    std::string last = run.output.substr(0, run.output.find_last_not_of('\n') + 1);
    // With a single line of output find_last_of gives npos, and adding 1 wraps to 0, which keeps
    // the whole line.
    last = last.substr(last.find_last_of('\n') + 1);
    EXPECT_EQ(last.rfind("reelhand-synth: ", 0), 0u) << run.output;
    EXPECT_NE(last.find(c.reason), std::string::npos) << run.output;
  }
}

}  // namespace
