// Wheel lines of input scripts: read as notches, refused with the line's number when malformed,
// and played over the pointer where the script last moved it.
#include <gtest/gtest.h>

#include <string>

#include "app/input_script.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "support/test_support.h"

using game::InputScript;
using game::InputScriptPlayer;
using platform::InputEvent;
using platform::Vector2;

namespace {

// Notches are kept as fractions with their sign, and the trailing comment is cut off before the
// numbers are read.
TEST(InputScriptWheelTest, AWheelLineBecomesAWheelEventOfNotches) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("0.5 wheel 0 -3   # three notches toward you\n0.6 wheel 1.5 0.25\n", script, &error))
      << error;
  const auto& e = script.Events();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].event.type, InputEvent::Type::Wheel);
  EXPECT_EQ(e[0].event.delta, Vector2(0, -3));
  // Only `key` lines ask for a follow-up in the next frame; a wheel turn is complete by itself.
  EXPECT_FALSE(e[0].releaseNextFrame);
  EXPECT_EQ(e[1].event.delta, Vector2(1.5f, 0.25f));
  EXPECT_EQ(e[1].line, 2);
}

TEST(InputScriptWheelTest, BadWheelLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The reason depends on the kind of mistake. Too few or too many values show how the line is
  // written, while two values that are not usable numbers give the allowed range. -1001 lies just
  // past its lower end.
  const Case cases[] = {
      {"0.5 wheel -3", "line 1: 'wheel' is written 'wheel DX DY'"},
      {"0.5 wheel 0 1 2", "line 1: 'wheel' is written 'wheel DX DY'"},
      {"0.5 wheel\n", "line 1: 'wheel' is written 'wheel DX DY'"},
      {"0.1 quit\n0.5 wheel up down", "line 2: 'wheel' needs two notch counts DX DY, each between -1000 and 1000"},
      {"0.5 wheel 0 nan", "line 1: 'wheel' needs two notch counts"},
      {"0.5 wheel 1e39 0", "line 1: 'wheel' needs two notch counts"},
      {"0.5 wheel 0 -1001", "line 1: 'wheel' needs two notch counts"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, script, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " got: " << error;
    // The row with a valid `quit` before the bad wheel line must come out empty as well: one
    // mistake discards the whole script.
    EXPECT_TRUE(script.Events().empty());
  }
  // The list of known events names the wheel too.
  InputScript script;
  std::string error;
  // `scroll` is not a known event, so the reason lists the ones that are.
  EXPECT_FALSE(InputScript::Parse("0.5 scroll 0 1", script, &error));
  EXPECT_NE(error.find("up, wheel, key"), std::string::npos) << error;
}

// Keeps what the frame's input saw of the wheel.
class WheelProbe : public platform::Component {
 public:
  // The sum over all frames, which shows that no notch is lost or counted twice.
  Vector2 total{0, 0};
  // One position for each wheel event, in order of arrival. Two turns in the same frame stay
  // separate here although their notches are added together in `total`.
  std::vector<Vector2> at;
  void Update() override {
    const platform::InputState& in = platform::Engine::Current().GetInput();
    total += in.scrollDelta;
    // The list also carries other pointer events, such as the scripted move, so wheel events have
    // to be picked out.
    for (const InputEvent& e : in.pointerEvents) {
      if (e.type == InputEvent::Type::Wheel) at.push_back(e.position);
    }
  }
};

class InputScriptWheelPlayerTest : public testing_support::EngineTest {};

TEST_F(InputScriptWheelPlayerTest, TheWheelTurnsWhereThePointerLastMovedAndKeepsItsSign) {
  platform::Screen::SetSize(540, 960);
  InputScript script;
  std::string error;
  // A wheel line has no position of its own, so the move must come first. Both wheel lines share
  // one time to test two turns within a single frame.
  ASSERT_TRUE(InputScript::Parse("0.01 move 100 900\n0.05 wheel 0 -2\n0.05 wheel 0.5 -1\n", script, &error)) << error;
  InputScriptPlayer player(std::move(script));
  auto* probe = platform::GameObject::Create("Probe")->AddComponent<WheelProbe>();
  const double frame = 1.0 / 60;
  // The wheel lines are due when the third frame ends, at 3/60 = 0.05 s. The two frames after it
  // would reveal a turn that was repeated.
  for (int i = 0; i < 5; ++i) {
    player.QueueDue(engine(), (i + 1) * frame);
    engine().Step(static_cast<float>(frame));
  }
  // (0, -2) and (0.5, -1) add up to (0.5, -3).
  EXPECT_EQ(probe->total, Vector2(0.5f, -3)) << "notches are not flipped like positions";
  ASSERT_EQ(probe->at.size(), 2u);
  // The move's y of 900 from the top is 960 - 900 = 60 from the bottom, and both turns must use
  // this converted position.
  EXPECT_EQ(probe->at[0], Vector2(100, 60)) << "at the pointer, y from the bottom";
  EXPECT_EQ(probe->at[1], Vector2(100, 60));
  EXPECT_TRUE(player.IsFinished());
}

}  // namespace
