#pragma once
// The fixture of the level-slice checks: the catalogue plays one slice of the templates, and a
// test loads a template by its number, drags the finger as a player would, reads the outcome,
// and has the level bot check that every template of the slice wins along its hint.
//
//   class Templates61To70Test : public TemplateSliceTest {
//    protected:
//     Templates61To70Test() : TemplateSliceTest(61, 70) {}
//   };
//   TEST_F(Templates61To70Test, EveryTemplateWinsAlongItsHint) { ExpectEveryTemplatePassesTheBot(); }

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_validator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

class TemplateSliceTest : public GameTest {
 protected:
  /// The catalogue plays templates `first` to `last`; `settleFrames` pass after a load.
  TemplateSliceTest(int first, int last, int settleFrames = 40)
      : first_(first), last_(last), settleFrames_(settleFrames) {
    PlayTemplates(first, last);
  }

  /// Loads template `templateNumber` and lets `frames` frames pass before the first touch
  /// (the slice's own settling time when negative).
  void Play(int templateNumber, int frames = -1) {
    LoadLevel(templateNumber - first_, frames < 0 ? settleFrames_ : frames);
  }

  /// Drags from the hand through `waypoints`, `step` units a frame (0.1: six units a second),
  /// stopping at each point; see GameTest::DragThrough.
  void Drag(const std::vector<platform::Vector2>& waypoints, const std::function<void()>& onFrame = {},
            float step = 0.1f) {
    DragThrough(waypoints, step, onFrame);
  }

  /// The level's hint points, in order.
  std::vector<platform::Vector2> Hint() {
    std::vector<platform::Vector2> points;
    for (const auto& point : level().ArrayHintPoints) points.emplace_back(point->GetTransform()->GetPosition());
    return points;
  }

  /// Steps frames until `condition` holds; false when `seconds` of game time pass first.
  bool WaitUntil(const std::function<bool()>& condition, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  /// Moves the held finger on through `waypoints`, a brisk drag; false when the hand gets
  /// stuck short of one or is hit.
  bool SteerOn(const std::vector<platform::Vector2>& waypoints) {
    for (const platform::Vector2& target : waypoints) {
      const bool reached = WaitUntil(
          [&] {
            MoveTo(platform::MoveTowards(pointer_, target, 0.2f));
            return hand().isLose ||
                   glm::length(platform::Vector2(hand().GetTransform()->GetPosition()) - target) < 0.15f;
          },
          4);
      if (!reached || hand().isLose) return false;
    }
    return true;
  }

  /// Runs until the hand reports the level finished.
  void Finish() {
    WaitUntil([&] { return hand().isDone; }, 12);
  }

  bool Won() { return game::GameController::IsWon(hand().isWin, hand().count); }
  bool Lost() { return game::GameController::IsLost(hand().isWin, hand().isLose, hand().count); }

  /// Drags through `way` and reports whether the rope was thrown away on it (it grew into the
  /// warning band and then fell to less than half), with the most pieces it held.
  bool RopeThrownAway(const std::vector<platform::Vector2>& way, int& longest) {
    int previous = 0;
    bool thrownAway = false;
    longest = 0;
    Drag(way, [&] {
      const int pieces = hand().CountRopePieces();
      longest = std::max(longest, pieces);
      if (previous >= game::HandControl::kWarnPieces && pieces < previous / 2) thrownAway = true;
      previous = pieces;
    });
    return thrownAway;
  }

  /// Plays template `level` along `way` to its real reward and lets go there: the way must keep
  /// clear of hazards, and the level must still be lost on the way home, with `rewardsHome`
  /// rewards brought home and no hazard touched (`what` names the case in a failure).
  void ExpectLosesOnTheWayHome(int level, const char* what, const std::vector<platform::Vector2>& way,
                               int rewardsHome) {
    Play(level);
    Drag(way);
    ASSERT_FALSE(hand().isLose) << what << ": the way touched a hazard";
    ASSERT_TRUE(hand().isWinZone) << what << ": the way does not end on the reward";
    FinishLevel();
    EXPECT_EQ(hand().GetCoutWin(), rewardsHome) << what;
    EXPECT_EQ(hand().animLose, 0) << what;
    EXPECT_TRUE(Lost()) << what;
  }

  /// A way past a prop that opens and closes by itself.
  struct TimedWay {
    const char* what;
    int templateNumber;
    /// Where the hand waits, reached along the level's own way; it must be safe.
    std::vector<platform::Vector2> toWait;
    /// The way on through what the prop guards, ending in the goal.
    std::vector<platform::Vector2> through;
    /// True while the way is open.
    std::function<bool()> open;
    int hazardKind;
  };

  /// For each way: waits for the prop to open (and, again, to close), goes through as that
  /// state begins, and checks that the way wins while open and loses to the prop's kind of
  /// hazard while closed. Each wait gives up after `waitSeconds`.
  void ExpectTimedWaysOpenExactlyWhileShown(const std::vector<TimedWay>& ways, float waitSeconds) {
    for (const TimedWay& way : ways) {
      for (const bool whileOpen : {true, false}) {
        const std::string what = std::string(way.what) + (whileOpen ? " while open" : " while closed");
        Play(way.templateNumber);
        ASSERT_TRUE(SteerThrough(*this, way.toWait)) << what;
        ASSERT_FALSE(hand().isLose) << what << ": the waiting place is not safe";
        // Go as the wanted state begins, so the whole of it lies ahead.
        ASSERT_TRUE(WaitUntil([&] { return way.open() != whileOpen; }, waitSeconds)) << what;
        ASSERT_TRUE(WaitUntil([&] { return way.open() == whileOpen; }, waitSeconds)) << what;
        SteerOn(way.through);
        if (whileOpen) Release();
        Finish();
        ASSERT_TRUE(hand().isDone) << what;
        if (whileOpen) {
          EXPECT_TRUE(Won()) << what;
        } else {
          EXPECT_TRUE(Lost()) << what;
          EXPECT_EQ(hand().animLose, way.hazardKind) << what;
        }
      }
    }
  }

  /// The level bot wins every template of the slice along its hint and loses it to its first
  /// hazard, with the right kind.
  void ExpectEveryTemplatePassesTheBot() {
    game::LevelValidator bot(engine());
    for (int n = first_; n <= last_; ++n) {
      const game::LevelValidator::Result result = bot.ValidatePosition(n - first_);
      EXPECT_TRUE(result.ok) << result.line;
    }
  }

 private:
  int first_;
  int last_;
  int settleFrames_;
};
