// The names of the level events: the level number zero-filled to three digits ("00" below 10,
// "0" below 100, nothing from 100 on), after the play, win or lose prefix; and the screen
// sending the play event with the number it shows.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "analytics/my_firebase.h"
#include "data/create_level.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "game_fixture.h"
#include "gameplay/game_controller.h"
#include "platform/core/log.h"

using game::MyFirebase;
using platform::LogCapture;

namespace {

// Every event name starting with `prefix` in the log, in order: the prefix and what follows it
// up to the first character that cannot be part of a name.
std::vector<std::string> EventNames(const LogCapture& log, const std::string& prefix) {
  std::vector<std::string> names;
  for (const LogCapture::Line& line : log.Lines()) {
    for (size_t at = line.text.find(prefix); at != std::string::npos; at = line.text.find(prefix, at + 1)) {
      size_t end = at + prefix.size();
      while (end < line.text.size() && (std::isalnum(static_cast<unsigned char>(line.text[end])) ||
                                        line.text[end] == '_' || line.text[end] == '-')) {
        ++end;
      }
      names.push_back(line.text.substr(at, end - at));
    }
  }
  return names;
}

struct LevelCase {
  int level;
  const char* padded;
};
const LevelCase kLevels[] = {{1, "001"}, {9, "009"}, {10, "010"}, {99, "099"}, {100, "100"}, {1234, "1234"}};

class LevelEventsTest : public GameTest {
 protected:
  // The main service's trace is what this test reads, and it is written once the bootstrap succeeded.
  LevelEventsTest() { MyFirebase::fireBaseInitDone = true; }
};

TEST_F(LevelEventsTest, EveryLevelEventZeroFillsTheNumberToThreeDigits) {
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    LogCapture log;
    MyFirebase::PLAY_LEVEL_EVENT(c.level);
    MyFirebase::WIN_LEVEL_EVENT(c.level);
    MyFirebase::LOSE_LEVEL_EVENT(c.level);
    EXPECT_EQ(EventNames(log, "play_level_"), std::vector<std::string>{std::string("play_level_") + c.padded});
    EXPECT_EQ(EventNames(log, "win_level_"), std::vector<std::string>{std::string("win_level_") + c.padded});
    EXPECT_EQ(EventNames(log, "lose_level_"), std::vector<std::string>{std::string("lose_level_") + c.padded});
  }
}

// The screen reports the number it shows, the position + 1, once per level load.
TEST_F(LevelEventsTest, LoadingALevelSendsItsPlayEventOnce) {
  game::CreateLevel catalogue;
  for (int n = 1; n <= 1234; ++n) catalogue.info.push_back({n, 1 + (n - 1) % 4});
  game::DataParam::createLevel = catalogue;
  game::DataController::Get()->maxLevel = 1234;
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    LogCapture log;
    LoadLevel(c.level - 1);
    ASSERT_EQ(screen().GetShownLevel(), c.level);
    EXPECT_EQ(EventNames(log, "play_level_"), std::vector<std::string>{std::string("play_level_") + c.padded});
  }
}

}  // namespace
