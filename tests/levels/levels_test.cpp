// Templates 5 to 12 played as a player would: each one wins along its hint and loses to its
// first hazard, the office's rope budget only lets the squeeze through, the look-alike
// decoys lose when brought home, and the living room shows what each hazard did.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/char_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_fixture.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_validator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

using game::GameController;
using platform::Vector2;

namespace {

constexpr int kFirstTemplate = 5;
constexpr int kLastTemplate = 12;

/// Plays templates 5 to 12 at positions 0 to 7, whatever order the shipped catalogue uses.
class LevelsTest : public GameTest {
 public:
  LevelsTest() { PlayTemplates(kFirstTemplate, kLastTemplate); }

  void LoadTemplate(int n) { LoadLevel(n - kFirstTemplate, 40); }

  /// The drags of these templates move the finger 0.15 units a frame.
  void Drag(const std::vector<Vector2>& waypoints, const std::function<void()>& onFrame = {}) {
    DragThrough(waypoints, 0.15f, onFrame);
  }
};

TEST_F(LevelsTest, EveryTemplateWinsAlongItsHintAndLosesToItsFirstHazard) {
  game::LevelValidator validator(engine());
  for (int n = kFirstTemplate; n <= kLastTemplate; ++n) {
    const game::LevelValidator::Result result = validator.ValidatePosition(n - kFirstTemplate);
    EXPECT_TRUE(result.ok) << result.line;
  }
}

// The office rope is short: the wide way round the shelf grows past the warning length and is
// thrown away before it reaches the phone; the squeeze past the clock gets there well inside it.
TEST_F(LevelsTest, OfficeRopeOnlyFitsTheSqueezePastTheClock) {
  LoadTemplate(10);
  const int budget = hand().GetMaxPiece();
  ASSERT_LT(budget, game::HandControl::kResetBandPieces);

  int longest = 0;
  bool thrownAway = false;
  int previous = 0;
  Drag({{-2.9f, -2.2f}, {-2.9f, 0.05f}, {2.9f, 0.05f}, {2.9f, 2.3f}, {-2.0f, 2.3f}}, [&] {
    const int pieces = hand().CountRopePieces();
    longest = std::max(longest, pieces);
    if (previous >= game::HandControl::kWarnPieces && pieces < previous / 2) thrownAway = true;
    previous = pieces;
  });
  EXPECT_GE(longest, game::HandControl::kWarnPieces) << "the long way never turned the rope red";
  EXPECT_TRUE(thrownAway) << "the long way kept its rope (longest " << longest << " pieces)";
  EXPECT_FALSE(hand().isWin);

  LoadTemplate(10);
  std::vector<Vector2> hint;
  for (const auto& point : level().ArrayHintPoints) hint.emplace_back(point->GetTransform()->GetPosition());
  Drag(hint);
  ASSERT_TRUE(hand().isWinZone) << "the hint does not end on the phone";
  EXPECT_LT(hand().CountRopePieces(), game::HandControl::kWarnPieces);
  FinishLevel();
  EXPECT_TRUE(GameController::IsWon(hand().isWin, hand().count));
}

struct DecoyCase {
  int level;
  const char* decoy;
  std::vector<Vector2> way;
};

// A look-alike candidate that is not the level's own reward loses once it comes home.
TEST_F(LevelsTest, LookAlikeDecoysLoseWhenBroughtHome) {
  const DecoyCase cases[] = {
      {8, "rotten apple", {{1.0f, -1.0f}, {1.9f, 2.3f}}},
      {12,
       "jack-in-the-box",
       {{-1.4f, -3.6f}, {-2.5f, -2.4f}, {-2.4f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, 2.2f}, {0.6f, 2.5f}}},
  };
  for (const DecoyCase& c : cases) {
    LoadTemplate(c.level);
    Drag(c.way);
    ASSERT_TRUE(hand().isWinZone) << c.decoy << ": the way does not end on it";
    ASSERT_NE(hand()._reward.Get(), nullptr);
    FinishLevel();
    EXPECT_EQ(hand().count, 1) << c.decoy;
    EXPECT_EQ(hand().animLose, 0) << c.decoy;
    EXPECT_TRUE(GameController::IsLost(hand().isWin, hand().isLose, hand().count)) << c.decoy;
  }
}

struct MarkCase {
  const char* hazard;
  int kind;
  std::vector<Vector2> way;
  const char* shown;
  const char* hidden;  // nullptr when nothing goes away
};

// In the living room each kind of hazard leaves its own mark, and only its own.
TEST_F(LevelsTest, LivingRoomShowsWhatEachHazardDid) {
  const MarkCase cases[] = {
      {"candle", 1, {{0.8f, -2.2f}, {2.0f, -1.7f}, {2.4f, -0.6f}, {2.6f, -0.1f}}, "CandleSmoke", nullptr},
      {"socket", 2, {{0.3f, -1.5f}, {1.0f, -0.9f}}, "SocketSmoke", nullptr},
      {"dog", 3, {{-0.6f, -2.0f}, {-1.5f, -1.5f}}, "DogAwake", "Dog"},
  };
  const char* marks[] = {"CandleSmoke", "SocketSmoke", "DogAwake"};
  for (const MarkCase& c : cases) {
    LoadTemplate(11);
    for (const char* mark : marks) ASSERT_NE(LevelObject(mark), nullptr) << mark;
    Drag(c.way);
    FinishLevel();
    ASSERT_EQ(hand().animLose, c.kind) << c.hazard;
    for (const char* mark : marks) {
      EXPECT_EQ(LevelObject(mark)->IsActiveSelf(), std::string(mark) == c.shown) << c.hazard << ": " << mark;
    }
    if (c.hidden) {
      EXPECT_FALSE(LevelObject(c.hidden)->IsActiveSelf()) << c.hazard << ": " << c.hidden;
    }
  }
}

}  // namespace
