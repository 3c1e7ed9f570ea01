// The diagnostic log: what the console shows at each level, where warnings and errors say they
// come from, the fail-and-return helpers, and the global switch.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

using platform::Log;
using platform::LogCapture;
using platform::LogLevel;
using platform::LogWhere;

namespace {

// Puts the process log back as the other tests expect it.
class LogTest : public ::testing::Test {
 protected:
  // The log's settings are static and shared by the whole process, so each test starts from known
  // values rather than from what an earlier test left.
  void SetUp() override {
    Log::SetEnabled(true);
    Log::SetConsoleOutput(true);
    Log::SetConsoleLevel(LogLevel::Warning);
  }
  // This also runs when an ASSERT ends a test body early, so a log switched off midway does not
  // stay off.
  void TearDown() override {
    Log::SetEnabled(true);
    Log::SetConsoleLevel(LogLevel::Warning);
  }

  // What the console printed while one line of each level was logged.
  static std::string ConsoleOfEveryLevel() {
    // Stderr capture lasts until GetCapturedStderr, which ends it and returns the text. The
    // numbers 1 to 4 are formatted into the messages, so the searches also prove the arguments
    // were filled in.
    testing::internal::CaptureStderr();
    Log::Debug("a trace {}", 1);
    Log::Info("a note {}", 2);
    Log::Warning("a warning {}", 3);
    Log::Error("an error {}", 4);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(LogTest, TheConsoleShowsWarningsAndErrorsUnlessVerbose) {
  struct Case {
    LogLevel lowest;
    bool debug, info, warning, error;
  };
  // Each row gives the lowest level shown, then whether debug, info, warning and error should
  // appear; a level at or above the lowest is printed.
  const Case cases[] = {
      {LogLevel::Warning, false, false, true, true},  // the default of every run
      {LogLevel::Debug, true, true, true, true},      // --verbose
      {LogLevel::Error, false, false, false, true},
  };
  for (const Case& c : cases) {
    Log::SetConsoleLevel(c.lowest);
    // A fresh capture per row keeps the count at four; one shared by the loop would grow to 8 and
    // 12.
    LogCapture capture;
    const std::string console = ConsoleOfEveryLevel();
    SCOPED_TRACE(console);
    EXPECT_EQ(console.find("a trace 1") != std::string::npos, c.debug);
    EXPECT_EQ(console.find("a note 2") != std::string::npos, c.info);
    EXPECT_EQ(console.find("a warning 3") != std::string::npos, c.warning);
    EXPECT_EQ(console.find("an error 4") != std::string::npos, c.error);
    // Listeners see every line whatever the console shows.
    EXPECT_EQ(capture.Lines().size(), 4u);
  }
}

TEST_F(LogTest, WarningsAndErrorsNameTheFileAndLineTheyComeFrom) {
  LogCapture capture;
  testing::internal::CaptureStderr();
  // The Error call must stay directly below this line, or the expected line number no longer
  // matches.
  const int line = __LINE__ + 1;
  Log::Error("the {} is missing", "template");
  Log::Debug("no place on a trace");
  const std::string console = testing::internal::GetCapturedStderr();

  // The checks below index entries 0 and 1, so a wrong count has to end the test here.
  ASSERT_EQ(capture.Lines().size(), 2u);
  const LogCapture::Line& error = capture.Lines()[0];
  EXPECT_EQ(error.text, "the template is missing") << "the message itself stays as written";
  EXPECT_EQ(error.where.ShortFile(), "tests/platform/core/log_test.cpp");
  EXPECT_EQ(error.where.line, line);
  // GoogleTest compiles a test's code into a method called TestBody, which is therefore the
  // function name reported.
  EXPECT_NE(console.find("the template is missing (in TestBody at tests/platform/core/log_test.cpp:" +
                         std::to_string(line) + ")"),
            std::string::npos)
      << console;
  EXPECT_EQ(capture.Lines()[1].where.line, 0);
  // A debug line stays plain even when a place with a real line number is supplied.
  EXPECT_EQ(Log::FormatLine(LogLevel::Debug, "plain", LogWhere{"src/a.cpp", 3, "F"}), "plain");
}

TEST(LogWhereTest, TheFileIsShownFromItsSourceFolderOn) {
  struct Case {
    const char* file;
    const char* shown;
  };
  // The last whole folder named src or tests decides where the shown path starts, so the path with
  // two src folders gives src/data/data_param.cpp. A folder such as mysrc does not count, and only
  // the file name remains.
  const Case cases[] = {
      {"/work/wt/services/src/gameplay/hand_control.cpp", "src/gameplay/hand_control.cpp"},
      {"../../src/platform/core/log.h", "src/platform/core/log.h"},
      {"/home/me/src/reelhand/src/data/data_param.cpp", "src/data/data_param.cpp"},
      {"/build/tests/app/app_run_test.cpp", "tests/app/app_run_test.cpp"},
      {"/x/mysrc/file.cpp", "file.cpp"},
      {"main.cpp", "main.cpp"},
      {"", ""},
  };
  // The outer parentheses keep the commas in the braces from being read as macro argument
  // separators.
  for (const Case& c : cases) EXPECT_EQ((LogWhere{c.file, 1, ""}.ShortFile()), c.shown) << c.file;
}

// Small guarded operations as game code writes them.
int HalfOf(int value) {
  // An odd value logs an error and returns -1: 7 % 2 is 1, so the guard fires, while 8 passes and
  // gives 4. Testing against 0 also catches negative odd values, whose remainder is -1.
  ERR_FAIL_IF_V(value % 2 != 0, -1, "{} is odd; pass an even number", value);
  return value / 2;
}

void Store(int* slot, int value) {
  // The guard returns before the write below, so a null slot is never dereferenced.
  ERR_FAIL_IF(slot == nullptr, "no slot to store {} in", value);
  *slot = value;
}

TEST_F(LogTest, FailHelpersLogWithWhereAndReturnTheFallback) {
  LogCapture capture;
  EXPECT_EQ(HalfOf(8), 4);
  EXPECT_TRUE(capture.Lines().empty()) << "a passing guard logs nothing";
  EXPECT_EQ(HalfOf(7), -1);
  int slot = 0;
  Store(&slot, 5);
  EXPECT_EQ(slot, 5);
  Store(nullptr, 6);

  ASSERT_EQ(capture.Lines().size(), 2u);
  const LogCapture::Line& odd = capture.Lines()[0];
  EXPECT_EQ(odd.level, LogLevel::Error);
  EXPECT_EQ(odd.text, "7 is odd; pass an even number");
  // The function name is a C string, so its characters are compared rather than its address.
  EXPECT_STREQ(odd.where.function, "HalfOf");
  EXPECT_EQ(odd.where.ShortFile(), "tests/platform/core/log_test.cpp");
  EXPECT_STREQ(capture.Lines()[1].where.function, "Store");
  EXPECT_EQ(capture.Lines()[1].text, "no slot to store 6 in");
  // Holds because Store's guard stands further down the file than HalfOf's; swapping the two
  // functions would break it.
  EXPECT_GT(capture.Lines()[1].where.line, odd.where.line);
}

TEST_F(LogTest, SwitchedOffNothingIsWrittenAnywhere) {
  LogCapture capture;
  // The switch silences listeners as well as the console, unlike the console level, which leaves
  // listeners untouched.
  Log::SetEnabled(false);
  const std::string console = ConsoleOfEveryLevel();
  // HalfOf must still return its fallback, so callers can rely on guards whether or not logging is
  // on.
  EXPECT_EQ(HalfOf(3), -1) << "the guard still guards";
  Log::SetEnabled(true);
  EXPECT_EQ(console, "");
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
