// The preferences store: typed values, the file form, unreadable files and atomic saves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/preferences.h"

using platform::FilePreferenceStore;
using platform::MemoryPreferenceStore;

namespace {

std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("reelhand-prefs-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(PreferencesTest, TypedValuesWithFallbacksAndDeletion) {
  MemoryPreferenceStore store;
  store.SetInt("VIBRATION", 1);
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

TEST(PreferencesTest, FileStoreRoundTripKeepsTypes) {
  const auto dir = TempDir("roundtrip");
  const std::string file = (dir / "prefs.json").string();
  {
    FilePreferenceStore store(file);
    store.SetInt("i", -4);
    store.SetFloat("f", 1.0f);
    store.SetString("s", "text with \"quotes\"");
    ASSERT_TRUE(store.Save());
  }
  FilePreferenceStore store(file);
  EXPECT_EQ(store.GetInt("i"), -4);
  EXPECT_FLOAT_EQ(store.GetFloat("f"), 1.0f);
  EXPECT_EQ(store.GetInt("f", 77), 77);
  EXPECT_EQ(store.GetString("s"), "text with \"quotes\"");
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(PreferencesTest, UnreadableFileIsReportedOnceKeptAsideAndTreatedAsEmpty) {
  const auto dir = TempDir("bad");
  const std::string file = (dir / "prefs.json").string();
  std::ofstream(file) << "{ this is not json";
  platform::Log::SetConsoleOutput(false);
  platform::LogCapture capture;
  FilePreferenceStore store(file);
  platform::Log::SetConsoleOutput(true);
  EXPECT_EQ(capture.Count("unreadable"), 1);
  EXPECT_FALSE(store.HasKey("anything"));
  EXPECT_TRUE(std::filesystem::exists(file + ".bad"));
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(FilePreferenceStore(file).GetInt("x"), 1);
}

// A writer process saves records of growing size as fast as it can and is killed at a random
// moment, many times over; the file must always hold one whole record.
TEST(PreferencesTest, KillingAWriterMidSaveLeavesTheOldOrTheNewRecordWhole) {
  const auto dir = TempDir("kill");
  const std::string file = (dir / "prefs.json").string();
  {
    FilePreferenceStore seed(file);
    seed.SetInt("generation", 0);
    seed.SetString("payload", "");
    ASSERT_TRUE(seed.Save());
  }
  std::mt19937 rng(1234);
  int lastSeen = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      FilePreferenceStore store(file);
      int generation = store.GetInt("generation");
      for (;;) {
        ++generation;
        store.SetInt("generation", generation);
        store.SetString("payload", std::string(static_cast<size_t>(1000 + generation % 5000), 'x'));
        store.SetInt("check", generation * 3);
        store.Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 5000)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    FilePreferenceStore reader(file);
    const int generation = reader.GetInt("generation", -1);
    ASSERT_GE(generation, lastSeen) << "round " << round;
    if (generation > 0) {
      EXPECT_EQ(reader.GetInt("check"), generation * 3) << "round " << round;
      EXPECT_EQ(reader.GetString("payload").size(), static_cast<size_t>(1000 + generation % 5000));
    }
    lastSeen = generation;
  }
  EXPECT_GT(lastSeen, 0);
}

}  // namespace
