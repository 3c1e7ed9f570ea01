// Input scripts: every kind of line read into an engine event, bad lines reported with their
// number, and playback that turns positions to the bottom-left origin at the right frames.
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "support/test_support.h"

using game::InputScript;
using game::InputScriptPlayer;
using platform::InputEvent;
using platform::KeyCode;

namespace {

// Fifteen lines give thirteen events, because the comment and the blank line produce none. The
// indexes below follow the order of the script.
TEST(InputScriptTest, EveryKindOfLineBecomesItsEvent) {
  const char* text =
      "# a comment line\n"
      "\n"
      "0.50 down 540 1400      # pointer pressed\n"
      "0.60 move 600.5 1300\n"
      "1.20 up 600 1300\n"
      "2.00 key Space\n"
      "2.10 keydown Escape\n"
      "2.20 keyup escape\n"
      "2.25 key a\n"
      "2.30 text 12 and more\n"
      "3.00 focus lost\n"
      "3.05 focus gained\n"
      "3.10 pause on\n"
      "3.20 pause off\n"
      "9 quit\n";
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(text, script, &error)) << error;
  const auto& e = script.Events();
  ASSERT_EQ(e.size(), 13u);
  EXPECT_DOUBLE_EQ(e[0].time, 0.5);
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[0].event.type, InputEvent::Type::PointerDown);
  // The parser keeps y as written, measured from the top. Turning it round needs the screen height
  // and is left to playback.
  EXPECT_EQ(e[0].event.position, platform::Vector2(540, 1400));
  EXPECT_EQ(e[1].event.type, InputEvent::Type::PointerMove);
  EXPECT_FLOAT_EQ(e[1].event.position.x, 600.5f);
  EXPECT_EQ(e[2].event.type, InputEvent::Type::PointerUp);
  EXPECT_EQ(e[3].event.type, InputEvent::Type::KeyDown);
  EXPECT_EQ(e[3].event.key, KeyCode::Space);
  // `key` is a whole key stroke: it is stored as one press, and this mark makes the player add the
  // release a frame later. `keydown` holds the key until a `keyup` line, so it carries no mark.
  EXPECT_TRUE(e[3].releaseNextFrame);
  EXPECT_FALSE(e[4].releaseNextFrame);
  EXPECT_EQ(e[5].event.type, InputEvent::Type::KeyUp);
  // Key names are accepted in lower case too, here `a` and, on the line before it, `escape`.
  EXPECT_EQ(e[6].event.key, KeyCode::A);
  EXPECT_EQ(e[7].event.type, InputEvent::Type::Text);
  // Text runs to the end of the line, inner spaces included, instead of being split into words.
  EXPECT_EQ(e[7].event.text, "12 and more");
  EXPECT_EQ(e[8].event.type, InputEvent::Type::Focus);
  // One flag serves both kinds of event: true for focus gained and pause on, false for focus lost
  // and pause off.
  EXPECT_FALSE(e[8].event.flag);
  EXPECT_TRUE(e[9].event.flag);
  EXPECT_EQ(e[10].event.type, InputEvent::Type::Pause);
  EXPECT_TRUE(e[10].event.flag);
  EXPECT_FALSE(e[11].event.flag);
  EXPECT_EQ(e[12].event.type, InputEvent::Type::Quit);
  EXPECT_DOUBLE_EQ(script.EndTime(), 9);
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    std::string text;
    const char* reason;
  };
  // The number rows test different limits. 1e39 is beyond the largest float, about 3.4e38, while
  // -3e38 and 1e7 fit in a float and are refused for being out of range. Words such as `nan` and
  // `inf` must not pass as numbers either.
  const Case cases[] = {
      {"down 1 2", "line 1: 'down' is not a time"},
      {"-1 quit", "line 1: '-1' is not a time"},
      {"0.5", "line 1: the time 0.5 has no event"},
      {"# fine\n0.5 tap 1 2", "line 2: unknown event 'tap'"},
      {"0.5 down 12", "line 1: 'down' is written 'down X Y'"},
      {"0.5 move 1 2 3", "line 1: 'move' is written 'move X Y'"},
      {"0.5 up left top", "line 1: 'up' needs two pixel numbers"},
      // Beyond float range or absurdly far: refused before it can become an infinite position.
      {"0.2 move 1e39 100", "line 1: 'move' needs two pixel numbers X Y, each between"},
      {"0.2 down 100 -3e38", "line 1: 'down' needs two pixel numbers"},
      {"0.2 up 1e7 0", "line 1: 'up' needs two pixel numbers"},
      {"0.2 move nan 1", "line 1: 'move' needs two pixel numbers"},
      {"0.2 move 1 inf", "line 1: 'move' needs two pixel numbers"},
      {"1e39 quit", "line 1: '1e39' is not a time"},
      {"0.5 key Hyper", "line 1: unknown key 'Hyper'"},
      {"0.5 key", "line 1: 'key' is written 'key NAME'"},
      {"0.5 text", "line 1: 'text' needs the characters typed"},
      {"0.5 focus away", "line 1: 'focus' is written 'focus lost' or 'focus gained'"},
      {"0.5 pause yes", "line 1: 'pause' is written 'pause on' or 'pause off'"},
      {"0.5 quit now", "line 1: 'quit' is written 'quit'"},
      {"1.0 key Space\n\n0.5 quit", "line 3: the time 0.500000 is earlier than the line before"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, script, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    EXPECT_TRUE(script.Events().empty());
  }
}

TEST(InputScriptTest, LoadingNamesTheFile) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/demo.txt", script, &error));
  EXPECT_NE(error.find("cannot read the input script '/nonexistent/demo.txt'"), std::string::npos) << error;
}

// Records the pointer and keys as the frame sees them.
class Probe : public platform::Component {
 public:
  // Entries pile up over all frames in the order they were seen, so the length after each step
  // tells which frame added what.
  std::vector<std::string> seen;
  void Update() override {
    const platform::InputState& in = platform::Engine::Current().GetInput();
    // pointerDown is true only in the frame of the press. The pointer stays held for several
    // frames in the test below, yet "down" must be recorded once.
    if (in.pointerDown) seen.push_back("down " + std::to_string(static_cast<int>(in.pointer.y)));
    if (in.keysDown.count(KeyCode::Space)) seen.push_back("space down");
    if (in.keysUp.count(KeyCode::Space)) seen.push_back("space up");
  }
};

class InputScriptPlayerTest : public testing_support::EngineTest {};

TEST_F(InputScriptPlayerTest, EventsArriveInTheirFrameWithYFromTheBottom) {
  // The height decides the turned position: 900 from the top of a 960-pixel screen becomes 960 -
  // 900 = 60 from the bottom.
  platform::Screen::SetSize(540, 960);
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("0.05 down 100 900\n0.05 key Space\n0.1 up 100 900\n", script, &error)) << error;
  // The player takes the script over, so `script` should not be read after this line.
  InputScriptPlayer player(std::move(script));
  auto* probe = platform::GameObject::Create("Probe")->AddComponent<Probe>();

  const double frame = 1.0 / 60;
  std::vector<size_t> counts;
  for (int i = 0; i < 8; ++i) {
    // Events are queued before the step, using the time at which the coming frame ends. With i = 2
    // that is 3/60 = 0.05 s, so the press and the key are due for the third step.
    player.QueueDue(engine(), (i + 1) * frame);
    engine().Step(static_cast<float>(frame));
    counts.push_back(probe->seen.size());
  }
  // 0.05 s is the end of the third frame: press and key there, the key's release one frame on.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"down 60", "space down", "space up"}));
  EXPECT_EQ(counts[1], 0u);
  // Indexes start at 0, so counts[2] is the state after the third frame: pointer and key pressed.
  // The fourth frame adds only the key's release.
  EXPECT_EQ(counts[2], 2u);
  EXPECT_EQ(counts[3], 3u);
  EXPECT_TRUE(player.IsFinished());
  // The `up` line at 0.1 s falls in the sixth frame, so after eight frames nothing is left to play
  // and the pointer is free.
  EXPECT_FALSE(engine().GetInput().pointerHeld);
}

}  // namespace
