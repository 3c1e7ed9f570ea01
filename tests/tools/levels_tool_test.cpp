// The level catalogue tool: its rule for existing and new rows, the file it writes, and its
// command line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/create_level.h"
#include "reelhand-levels/create_json_for_level.h"
#include "reelhand-levels/levels_command.h"

using game::CreateJsonForLevel;
using game::CreateLevel;
using game::InfoCreateLevel;

namespace {

// Gives each test a private temporary folder with a catalogue path inside it, and runs the tool's
// command line in-process with its output captured.
class LevelsToolTest : public ::testing::Test {
 protected:
  LevelsToolTest() {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() / ("reelhand-levels-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an interrupted run could still be here.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Only the path is set. The TextAsset folder does not exist yet, so tests that skip WriteFile
    // also require the tool to create it.
    file_ = (dir_ / "TextAsset" / "Level.txt").string();
  }
  ~LevelsToolTest() override { std::filesystem::remove_all(dir_); }

  void WriteFile(const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the tool opens it.
    std::ofstream(file_, std::ios::binary) << text;
  }
  std::string ReadFile() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  // The file as the game reads it.
  CreateLevel ReadCatalogue() const {
    CreateLevel catalogue;
    std::string error;
    // A parse failure marks the test as failed but does not stop it; the caller then compares
    // whatever was parsed.
    EXPECT_TRUE(game::ParseCreateLevel(ReadFile(), catalogue, &error)) << error;
    return catalogue;
  }
  // Returns the command's exit code. Both streams are emptied first, so `out_` and `err_` hold the
  // text of the latest run only.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return game::RunLevelsCommand(args, out_, err_);
  }

  std::filesystem::path dir_;
  std::string file_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(LevelsToolTest, ExtendingSixtyHandOrderedRowsToSixtyFiveAppendsOnlyTheNewOnes) {
  CreateLevel existing;
  existing.version = "hand-made";
  for (int i = 1; i <= 60; ++i) existing.info.push_back({i, i});
  // Row 0 now holds level 42 and row 41 holds level 1, an order that regenerating the rows by
  // number would lose.
  std::swap(existing.info[0], existing.info[41]);  // reordered by hand
  existing.info[10].prefab = 3;                    // and one template replayed
  WriteFile(game::ToJson(existing));

  CreateJsonForLevel tool(file_);
  // The total is the final row count, not the number to add: 60 existing rows and a total of 65
  // give 5 new ones.
  tool.totalLevel = 65;
  std::string error;
  ASSERT_TRUE(tool.CreateLevel(&error)) << error;

  const CreateLevel written = ReadCatalogue();
  ASSERT_EQ(written.info.size(), 65u);
  EXPECT_EQ(written.version, "hand-made");
  // Compares the first 60 rows in order; the size assertion above guarantees that the written list
  // is long enough.
  EXPECT_TRUE(std::equal(existing.info.begin(), existing.info.end(), written.info.begin()));
  for (int i = 61; i <= 65; ++i) {
    // Level i sits at index i - 1, so level 61 is at index 60. A new row plays the template with
    // its own number.
    EXPECT_EQ(written.info[static_cast<size_t>(i - 1)], (InfoCreateLevel{i, i}));
  }
  EXPECT_EQ(tool.GetTempCreateLevel(), ReadFile());
}

TEST_F(LevelsToolTest, WithNoFileTheCatalogueStartsAtVersionZeroPointOne) {
  CreateJsonForLevel tool(file_);
  tool.totalLevel = 3;
  ASSERT_TRUE(tool.CreateLevel());
  EXPECT_EQ(ReadCatalogue(), (CreateLevel{"0.1", {{1, 1}, {2, 2}, {3, 3}}}));
  // No temporary file may remain next to the catalogue after a successful write.
  EXPECT_FALSE(std::filesystem::exists(file_ + ".tmp"));
}

TEST_F(LevelsToolTest, EmptyTextsCountAsNoRows) {
  // An empty file and a bare empty array both load as Empty, and extending then starts a new
  // catalogue at version 0.1.
  for (const char* text : {"", "[]"}) {
    WriteFile(text);
    CreateJsonForLevel tool(file_);
    EXPECT_EQ(tool.Load(), CreateJsonForLevel::LoadResult::Empty);
    tool.totalLevel = 2;
    ASSERT_TRUE(tool.CreateLevel());
    EXPECT_EQ(ReadCatalogue(), (CreateLevel{"0.1", {{1, 1}, {2, 2}}})) << "file '" << text << "'";
  }
}

TEST_F(LevelsToolTest, ATotalNotAboveTheCountRewritesTheCatalogueUnchanged) {
  const CreateLevel existing{"0.3", {{1, 4}, {2, 2}, {3, 1}}};
  WriteFile(game::ToJson(existing));
  // Covers a total equal to the count, below it, and zero. A total of 1 must still keep all three
  // rows, and the templates 4 and 1 would show up any renumbering.
  for (int total : {3, 1, 0}) {
    CreateJsonForLevel tool(file_);
    tool.totalLevel = total;
    ASSERT_TRUE(tool.CreateLevel());
    EXPECT_EQ(ReadCatalogue(), existing) << "total " << total;
  }
}

TEST_F(LevelsToolTest, AFileThatIsNoCatalogueIsNeverOverwritten) {
  // Cut off after the first row: that row is readable, but the JSON is incomplete, so the whole
  // text must be refused.
  const std::string broken = R"({"version":"0.1","info":[{"level":1,"prefab":1},)";
  WriteFile(broken);
  CreateJsonForLevel tool(file_);
  tool.totalLevel = 5;
  std::string error;
  EXPECT_FALSE(tool.CreateLevel(&error));
  EXPECT_NE(error.find("not a level catalogue"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(), broken);

  EXPECT_EQ(Run({"extend", "--total", "5", "--file", file_}), game::kLevelsFailed);
  EXPECT_NE(err_.str().find("left as it is"), std::string::npos) << err_.str();
  // Even the plain clear, which would not write, reports failure when the file cannot be read as a
  // catalogue.
  EXPECT_EQ(Run({"clear", "--file", file_}), game::kLevelsFailed);
  EXPECT_EQ(Run({"clear", "--write", "--file", file_}), game::kLevelsFailed);
  EXPECT_EQ(ReadFile(), broken);
}

TEST_F(LevelsToolTest, ClearLevelEmptiesTheCatalogueButNotTheFile) {
  WriteFile(game::ToJson(CreateLevel{"0.2", {{1, 1}, {2, 2}}}));
  CreateJsonForLevel tool(file_);
  // ClearLevel works on the rows held in memory, so they must be loaded first for the check to
  // mean anything.
  ASSERT_EQ(tool.Load(), CreateJsonForLevel::LoadResult::Loaded);
  tool.ClearLevel();
  EXPECT_TRUE(tool.createLevel.info.empty());
  EXPECT_EQ(ReadCatalogue().info.size(), 2u);
}

TEST_F(LevelsToolTest, TheCommandsExtendClearAndShowTheFile) {
  ASSERT_EQ(Run({"extend", "--total", "4", "--file", file_}), game::kLevelsOk) << err_.str();
  EXPECT_NE(out_.str().find("4 levels (4 added)"), std::string::npos) << out_.str();
  EXPECT_EQ(ReadCatalogue().info.size(), 4u);

  // The options come in the other order here, and the count of added rows is relative to the file:
  // 6 - 4 = 2.
  ASSERT_EQ(Run({"extend", "--file", file_, "--total", "6"}), game::kLevelsOk);
  EXPECT_NE(out_.str().find("6 levels (2 added)"), std::string::npos) << out_.str();

  std::filesystem::create_directories(dir_ / "Levels");
  // Only level 2 gets a template file, so the listing must show both a plain row and one marked as
  // having no template.
  std::ofstream(dir_ / "Levels" / "Level2.json") << "{}";
  ASSERT_EQ(Run({"show", "--file", file_, "--assets", dir_.string()}), game::kLevelsOk);
  const std::string listing = out_.str();
  EXPECT_NE(listing.find("6 levels, version 0.1"), std::string::npos) << listing;
  // The newline right after the name proves that no missing-template note was added to this row.
  EXPECT_NE(listing.find("2: level 2 plays Levels/Level2\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("1: level 1 plays Levels/Level1 (no template file"), std::string::npos) << listing;

  ASSERT_EQ(Run({"clear", "--write", "--file", file_}), game::kLevelsOk);
  // The version 0.1 is kept and the rows are gone, which equals a default CreateLevel.
  EXPECT_EQ(ReadCatalogue(), CreateLevel{});
}

// Like ClearLevel, the command empties the catalogue in memory only; the file is replaced only
// when the command asks for it, and keeps its version then.
TEST_F(LevelsToolTest, ClearLeavesTheFileAloneUnlessAskedToWrite) {
  // The templates differ from the level numbers and the version is not the starting one, so a
  // regenerated file could not pass for the original.
  const std::string shipped = game::ToJson(CreateLevel{"0.4", {{1, 3}, {2, 1}, {3, 2}}});
  WriteFile(shipped);
  ASSERT_EQ(Run({"clear", "--file", file_}), game::kLevelsOk) << err_.str();
  EXPECT_EQ(ReadFile(), shipped);
  EXPECT_NE(out_.str().find("3 levels cleared in memory; the file was left as it is"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("clear --write"), std::string::npos) << out_.str();

  ASSERT_EQ(Run({"clear", "--file", file_, "--write"}), game::kLevelsOk) << err_.str();
  // Writing drops the three rows but keeps version 0.4 instead of going back to 0.1.
  EXPECT_EQ(ReadCatalogue(), (CreateLevel{"0.4", {}}));
  EXPECT_NE(out_.str().find("0 levels (3 removed), version 0.4"), std::string::npos) << out_.str();
  EXPECT_FALSE(std::filesystem::exists(file_ + ".tmp"));

  // Without a file, a plain clear creates none.
  std::filesystem::remove(file_);
  ASSERT_EQ(Run({"clear", "--file", file_}), game::kLevelsOk);
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(LevelsToolTest, MalformedCommandLinesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // A fragment that must appear in the error text, not the whole message.
    const char* reason;
  };
  const Case cases[] = {
      {{}, "no command"},
      {{"grow"}, "unknown command 'grow'"},
      {{"extend"}, "extend needs --total"},
      {{"extend", "--total"}, "'--total' needs a value"},
      {{"extend", "--total", "ten"}, "not 'ten'"},
      {{"extend", "--total", "-1"}, "not '-1'"},
      {{"extend", "--total", "3x"}, "not '3x'"},
      {{"clear", "--total", "3"}, "'--total' is not an option of 'clear'"},
      {{"extend", "--total", "3", "--assets", "x"}, "'--assets' is not an option of 'extend'"},
      {{"show", "--verbose"}, "'--verbose' is not an option"},
      {{"extend", "--total", "3", "--write"}, "'--write' is not an option of 'extend'"},
      {{"show", "--write"}, "'--write' is not an option of 'show'"},
      {{"clear", "--write", "yes"}, "'yes' is not an option of 'clear'"},
  };
  for (const Case& c : cases) {
    // Each refusal must return the usage exit code, name its reason and print the usage text.
    EXPECT_EQ(Run(c.args), game::kLevelsUsage) << c.reason;
    EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("usage:"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(LevelsToolTest, TheFileLaysOutOneRowPerLine) {
  CreateJsonForLevel tool(file_);
  tool.totalLevel = 2;
  ASSERT_TRUE(tool.CreateLevel());
  // Compares the exact text, including the missing comma after the last row and the final newline.
  EXPECT_EQ(ReadFile(),
            "{\n"
            "  \"version\": \"0.1\",\n"
            "  \"info\": [\n"
            "    {\"level\": 1, \"prefab\": 1},\n"
            "    {\"level\": 2, \"prefab\": 2}\n"
            "  ]\n"
            "}\n");
}

// The installed program, run without a display, writes the same file.
TEST_F(LevelsToolTest, TheProgramRunsWithoutAWindow) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child must leave through execl or _exit. Returning would run the rest of the test twice
  // and let the fixture's destructor delete the shared folder; 127 makes a failed exec fail the
  // exit code check below.
  if (pid == 0) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::execl(REELHAND_LEVELS_PROGRAM, "reelhand-levels", "extend", "--total", "3", "--file", file_.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  // Blocks until the program has ended, so the catalogue is read only after it is written.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The exit code is meaningful only after a normal exit, so a program killed by a signal stops
  // the test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadCatalogue(), (CreateLevel{"0.1", {{1, 1}, {2, 2}, {3, 3}}}));
}

}  // namespace
