// The preferences store: typed values, the file form, unreadable files and atomic saves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "support/recording_file_calls.h"

using platform::FilePreferenceStore;
using platform::MemoryPreferenceStore;

namespace {

// Each test works in its own folder under the system's temp folder and removes it afterwards.
class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name separates tests from one another and the process id separates runs.
    folder_ = std::filesystem::temp_directory_path() /
              ("reelhand-prefs-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed shows up
    // as a failed expectation.
    std::filesystem::remove_all(folder_, ec);
    EXPECT_FALSE(ec) << ec.message();
  }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

TEST(PreferencesTest, TypedValuesWithFallbacksAndDeletion) {
  MemoryPreferenceStore store;
  store.SetInt("VIBRATION", 1);
  // Set as a float, so the GetInt on this key below has to return its fallback and not a converted
  // 0.
  store.SetFloat("BGM_VOLUME", 0.5f);
  store.SetString("savedata", "{}");
  EXPECT_EQ(store.GetInt("VIBRATION"), 1);
  EXPECT_FLOAT_EQ(store.GetFloat("BGM_VOLUME", 1.0f), 0.5f);
  EXPECT_EQ(store.GetString("savedata"), "{}");
  EXPECT_EQ(store.GetInt("missing", 9), 9);
  EXPECT_EQ(store.GetInt("BGM_VOLUME", 3), 3);  // stored as a float
  EXPECT_TRUE(store.HasKey("savedata"));
  store.DeleteKey("savedata");
  EXPECT_FALSE(store.HasKey("savedata"));
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.SaveCount(), 1);
}

TEST_F(PrefsFileTest, FileStoreRoundTripKeepsTypes) {
  const auto dir = folder();
  const std::string file = (dir / "prefs.json").string();
  {
    // The inner scope ends the first store before the second one opens, so the values checked
    // below must have come from the file.
    FilePreferenceStore store(file);
    store.SetInt("i", -4);
    // A whole number is the hard case: written as plain 1 it would read back as an int. The GetInt
    // below must give its fallback of 77, which shows the type survived.
    store.SetFloat("f", 1.0f);
    store.SetString("s", "text with \"quotes\"");
    ASSERT_TRUE(store.Save());
  }
  FilePreferenceStore store(file);
  EXPECT_EQ(store.GetInt("i"), -4);
  EXPECT_FLOAT_EQ(store.GetFloat("f"), 1.0f);
  EXPECT_EQ(store.GetInt("f", 77), 77);
  EXPECT_EQ(store.GetString("s"), "text with \"quotes\"");
  // A finished save has renamed the temp file to the real name, so none remains.
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST_F(PrefsFileTest, UnreadableFileIsReportedOnceKeptAsideAndTreatedAsEmpty) {
  const auto dir = folder();
  const std::string file = (dir / "prefs.json").string();
  std::ofstream(file) << "{ this is not json";
  // Silences the expected error on the console, while the capture still counts it.
  platform::Log::SetConsoleOutput(false);
  platform::LogCapture capture;
  FilePreferenceStore store(file);
  platform::Log::SetConsoleOutput(true);
  EXPECT_EQ(capture.Count("unreadable"), 1);
  EXPECT_FALSE(store.HasKey("anything"));
  EXPECT_TRUE(std::filesystem::exists(file + ".bad"));
  // The store stays usable after the failed read: a new value can be saved over the unreadable
  // file and read back by a fresh store.
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(FilePreferenceStore(file).GetInt("x"), 1);
}

TEST(PreferencesTest, ANonFiniteFloatIsRefusedAndTheKeyKeepsItsValue) {
  MemoryPreferenceStore store;
  store.SetFloat("BGM_VOLUME", 0.5f);
  platform::Log::SetConsoleOutput(false);
  platform::LogCapture capture;
  // This key already holds 0.5 and must keep it; the NaN below goes to a key that was not set,
  // which must stay absent.
  store.SetFloat("BGM_VOLUME", std::numeric_limits<float>::infinity());
  store.SetFloat("SFX_VOLUME", std::numeric_limits<float>::quiet_NaN());
  platform::Log::SetConsoleOutput(true);
  EXPECT_EQ(capture.Count("not a finite number"), 2);
  EXPECT_FLOAT_EQ(store.GetFloat("BGM_VOLUME"), 0.5f);
  EXPECT_FALSE(store.HasKey("SFX_VOLUME"));
  // JSON has no infinity or NaN, and writers often put null in their place. The next test shows
  // that a null is refused when the file is read.
  EXPECT_EQ(store.ToJson().find("null"), std::string::npos) << store.ToJson();
}

// One value the store cannot hold drops that key only; the file is kept aside so nothing is lost.
TEST_F(PrefsFileTest, AFileWithOneBadValueKeepsItsGoodKeys) {
  const std::string file = (folder() / "prefs.json").string();
  // The numbers are too big for their type: 1e39 and 1e308 exceed the float maximum of about
  // 3.4e38, and 3000000000 exceeds the int maximum of 2147483647. The others are valid JSON of
  // kinds that a preference cannot have.
  const char* bad[] = {"1e39", "-1e39", "null", "true", "[1, 2]", "{\"a\": 1}", "3000000000", "-3000000000", "1e308"};
  for (const char* value : bad) {
    // Opening the stream truncates the file, so each round starts from a fresh copy with one bad
    // value.
    std::ofstream(file) << "{\"savedata\": \"{}\", \"level\": 7, \"volume\": 0.25, \"odd\": " << value << "}";
    platform::Log::SetConsoleOutput(false);
    platform::LogCapture capture;
    FilePreferenceStore store(file);
    platform::Log::SetConsoleOutput(true);
    EXPECT_EQ(store.GetString("savedata"), "{}") << value;
    EXPECT_EQ(store.GetInt("level"), 7) << value;
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f) << value;
    EXPECT_FALSE(store.HasKey("odd")) << value;
    EXPECT_EQ(capture.Count("unreadable values for 'odd'"), 1) << value;
    EXPECT_TRUE(std::filesystem::exists(file + ".bad")) << value;
    // What is written back reads whole at the next launch.
    ASSERT_TRUE(store.Save());
    // Read through a second store, so the level must come from the file just saved without the bad
    // key.
    FilePreferenceStore next(file);
    EXPECT_EQ(next.GetInt("level"), 7) << value;
    // Otherwise the copy from this round would satisfy the next round's check.
    std::filesystem::remove(file + ".bad");
  }
}

TEST_F(PrefsFileTest, ExtremesThatFitAreKept) {
  const std::string file = (folder() / "prefs.json").string();
  // Both int limits, and a float just under the maximum of about 3.4e38.
  std::ofstream(file) << "{\"max\": 2147483647, \"min\": -2147483648, \"big\": 3.0e38}";
  FilePreferenceStore store(file);
  EXPECT_EQ(store.GetInt("max"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would not be
  // an int expression.
  EXPECT_EQ(store.GetInt("min"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(store.GetFloat("big"), 3.0e38f);
  // No file kept aside means that no value was refused.
  EXPECT_FALSE(std::filesystem::exists(file + ".bad"));
}

// The rename must come after the temp file reached the disk, and the folder is synced after it,
// or a crash could leave the new name on an empty file or the old file back.
TEST_F(PrefsFileTest, AnAtomicWriteSyncsTheTempFileThenRenamesThenSyncsTheFolder) {
  const std::string file = (folder() / "prefs.json").string();
  // Records the calls by name and still carries them out, as the file is read back below.
  testing_support::RecordingFileCalls calls;
  ASSERT_TRUE(FilePreferenceStore::WriteFileAtomically(file, "{\"a\": 1}", calls));
  // The temp file has the real file's name plus .tmp in the same folder, so the rename stays
  // within one file system, as an atomic replacement needs.
  const std::vector<std::string> expected = {"open prefs.json.tmp", "write prefs.json.tmp", "fsync prefs.json.tmp",
                                             "rename prefs.json.tmp prefs.json", "fsync <folder>"};
  EXPECT_EQ(calls.calls, expected);
  std::string text;
  // Extraction stops at the first space, so just the part before the 1 is compared.
  std::ifstream(file) >> text;
  EXPECT_EQ(text, "{\"a\":");
}

// A disk that fills partway: the save fails, the old file stays whole, no temp file is left.
TEST_F(PrefsFileTest, AWriteThatRunsOutOfSpaceFailsAndLeavesTheOldFile) {
  const std::string file = (folder() / "prefs.json").string();
  {
    // The seed is saved without the recording calls, so a whole old file is in place before space
    // runs out.
    FilePreferenceStore seed(file);
    seed.SetInt("generation", 1);
    ASSERT_TRUE(seed.Save());
  }
  testing_support::RecordingFileCalls disk;
  // Four bytes are fewer than the key "generation" alone takes, so the write has to stop partway.
  disk.spaceLeft = 4;
  FilePreferenceStore store(file, &disk);
  store.SetInt("generation", 2);
  platform::Log::SetConsoleOutput(false);
  platform::LogCapture capture;
  EXPECT_FALSE(store.Save());
  platform::Log::SetConsoleOutput(true);
  EXPECT_EQ(capture.Count("No space left on device"), 1);
  // Removing the partial temp file is the last thing done, and no rename follows it.
  EXPECT_EQ(disk.calls.back(), "unlink prefs.json.tmp");
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  // A new store reads the file from disk: still 1, not the 2 that failed to save.
  EXPECT_EQ(FilePreferenceStore(file).GetInt("generation"), 1);
}

TEST_F(PrefsFileTest, AnUnreadableFileThatCannotBeKeptAsideIsNotReportedAsKept) {
  const std::string file = (folder() / "prefs.json").string();
  std::ofstream(file) << "{ this is not json, and it is longer than the disk has room for";
  testing_support::RecordingFileCalls disk;
  // The text is far longer than ten bytes, so the copy to the .bad file cannot be completed.
  disk.spaceLeft = 10;
  platform::Log::SetConsoleOutput(false);
  platform::LogCapture capture;
  FilePreferenceStore store(file, &disk);
  platform::Log::SetConsoleOutput(true);
  // The two messages are told apart because claiming a copy that does not exist would mislead
  // whoever looks for the lost data.
  EXPECT_EQ(capture.Count("could not be kept as"), 1);
  EXPECT_EQ(capture.Count("(kept as"), 0);
  // A partial copy must not be left either.
  EXPECT_FALSE(std::filesystem::exists(file + ".bad"));
}

TEST_F(PrefsFileTest, AFolderOrAPipeGivenAsTheFileIsRefusedWithoutReadingIt) {
  const auto dir = folder();
  const std::string pipe = (dir / "prefs.fifo").string();
  // The pipe has no writer, so opening it for reading in the ordinary way would wait for one.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directories(dir / "folder");
  struct Case {
    std::string path;
    const char* kind;
  };
  const Case cases[] = {{pipe, "is a named pipe, not a file"}, {(dir / "folder").string(), "is a folder, not a file"}};
  for (const Case& c : cases) {
    platform::Log::SetConsoleOutput(false);
    platform::LogCapture capture;
    FilePreferenceStore store(c.path);  // a pipe would block here forever
    platform::Log::SetConsoleOutput(true);
    EXPECT_EQ(capture.Count(c.kind), 1) << c.path;
    EXPECT_FALSE(store.HasKey("anything"));
  }
}

// A writer process saves records of growing size as fast as it can and is killed after a random
// number of saves, while the next one is under way, many times over; the file must always hold
// one whole record. The writer reports each finished save through a pipe, so no test clock is
// involved.
TEST_F(PrefsFileTest, KillingAWriterMidSaveLeavesTheOldOrTheNewRecordWhole) {
  const auto dir = folder();
  const std::string file = (dir / "prefs.json").string();
  {
    FilePreferenceStore seed(file);
    // Generation 0 has no "check" value and an empty payload, which is why the loop below compares
    // them only for generations above 0.
    seed.SetInt("generation", 0);
    seed.SetString("payload", "");
    ASSERT_TRUE(seed.Save());
  }
  // The fixed seed repeats the same save counts in each run; the exact moment of the kill still
  // varies.
  std::mt19937 rng(1234);
  int lastSeen = 0;
  for (int round = 0; round < 40; ++round) {
    // Index 0 is the reading end, kept by the parent, and index 1 the writing end, kept by the
    // child.
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    // The child stays in its loop until it is killed or leaves through _exit, so it does not
    // return into GoogleTest and run the remaining tests a second time.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(saved[0]);
      FilePreferenceStore store(file);
      // Goes on from the record that survived the previous round, so generations keep rising over
      // all rounds.
      int generation = store.GetInt("generation");
      for (;;) {
        ++generation;
        store.SetInt("generation", generation);
        // The length follows from the generation, from 1000 up to 5999 and then back: generation
        // 4999 gives 5999 and 5000 gives 1000. Together with "check" it exposes a record mixed
        // from two saves.
        store.SetString("payload", std::string(static_cast<size_t>(1000 + generation % 5000), 'x'));
        store.SetInt("check", generation * 3);
        store.Save();
        // Sent after Save has returned, so the parent counts finished saves and the kill falls
        // somewhere in the work after them.
        const char done = 1;
        // _exit skips the exit handlers and stream flushes that the forked copy shares with the
        // parent.
        if (::write(saved[1], &done, 1) != 1) ::_exit(1);
      }
    }
    ::close(saved[1]);
    const int saves = std::uniform_int_distribution<int>(1, 25)(rng);
    char done = 0;
    for (int n = 0; n < saves;) {
      // A writer that dies gives a result of 0 here, because the parent has closed its own copy of
      // the writing end; with that still open the read would wait forever.
      const ssize_t got = ::read(saved[0], &done, 1);
      // An interrupted read delivered no byte, so it is repeated without being counted.
      if (got < 0 && errno == EINTR) continue;
      ASSERT_EQ(got, 1) << "the writer stopped";
      ++n;
    }
    ::kill(pid, SIGKILL);
    // Waiting for the child makes sure it is gone before the file is read, so nothing changes
    // underneath the reader.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(saved[0]);
    FilePreferenceStore reader(file);
    // The fallback of -1 is below any lastSeen, so a lost key fails the next check.
    const int generation = reader.GetInt("generation", -1);
    ASSERT_GE(generation, lastSeen) << "round " << round;
    if (generation > 0) {
      EXPECT_EQ(reader.GetInt("check"), generation * 3) << "round " << round;
      EXPECT_EQ(reader.GetString("payload").size(), static_cast<size_t>(1000 + generation % 5000));
    }
    lastSeen = generation;
  }
  // Had no save come through, the checks inside the loop would have been skipped in each round.
  EXPECT_GT(lastSeen, 0);
}

}  // namespace
