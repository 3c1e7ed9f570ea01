// Timed routines: waits in scaled and real time, next frame and fixed step, nesting, and
// stopping by handle, by deactivation and by destruction.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Holds one routine per kind of wait, each leaving marks in log or resumed, so a test can tell how
// far it got and in what order.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  int resumed = 0;

  Routine Seconds(float s) {
    // Logged before the first wait, which lets tests tell a started routine from one that was
    // refused.
    log.push_back("start");
    co_await WaitForSeconds{s};
    log.push_back("scaled");
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime{s};
    log.push_back("real");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      // Counted after the wait, so the number equals the resumes so far and not the waits begun.
      ++resumed;
    }
  }
  Routine Fixed() {
    co_await WaitForFixedUpdate{};
    // The frame number is part of the entry so that the test can check in which frame the step
    // happened.
    log.push_back("fixed@" + std::to_string(Time::GetFrameCount()));
  }
  Routine Child() {
    log.push_back("child-start");
    co_await WaitForSeconds{0.1f};
    log.push_back("child-end");
  }
  Routine Parent() {
    log.push_back("parent-start");
    // The child is awaited, not started as a routine of its own, so stopping the parent has to
    // stop it as well.
    co_await Child();
    log.push_back("parent-end");
  }
  Routine StopsItself() {
    log.push_back("before");
    // The routine is running when it is stopped, so it carries on to the next wait; what follows
    // that wait must not run.
    StopAllCoroutines();
    co_await NextFrame{};
    log.push_back("never");
  }
};

class RoutineTest : public testing_support::EngineTest {
 protected:
  // The initializer runs after the EngineTest part is constructed, so the object is created with
  // the engine in place.
  Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnce) {
  runner->StartCoroutine(runner->Seconds(1));
  EXPECT_EQ(runner->log, std::vector<std::string>{"start"});
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleAndRealWaitDoesNot) {
  runner->StartCoroutine(runner->Seconds(0.5f));
  runner->StartCoroutine(runner->Realtime(0.5f));
  // Set after both routines have started, so the waits are already pending when scaled time stops.
  Time::SetTimeScale(0);
  engine().StepSeconds(2.0f);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"start", "real"}));
  Time::SetTimeScale(1);
  // The scaled wait has gained nothing so far. 0.4 s is short of its 0.5 s, and the further 0.15 s
  // makes 0.55 s.
  engine().StepSeconds(0.4f);
  EXPECT_EQ(runner->log.size(), 2u);
  engine().StepSeconds(0.15f);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"start", "real", "scaled"}));
}

// A real-time wait started after the clocks have drifted apart (a second at time scale 0, or
// time running fast or slow) counts real seconds from its own start, whatever the scale.
TEST_F(RoutineTest, ARealWaitStartedLateCountsRealSecondsFromItsStart) {
  // The order matters for the inequality below. At scale 3 alone, 1.5 s of real time would meet
  // 0.5 x 3 = 1.5 s of scaled time; the gap left by the earlier rounds keeps the clocks apart.
  for (const float scale : {0.0f, 0.25f, 1.0f, 3.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    Time::SetTimeScale(0);
    engine().StepSeconds(1.0f);
    Time::SetTimeScale(scale);
    engine().StepSeconds(0.5f);  // scaled and real time now differ
    ASSERT_NE(Time::GetTime(), Time::GetRealtimeSinceStartup());
    runner->log.clear();
    runner->StartCoroutine(runner->Realtime(0.5f));
    // 0.45 s is short of the 0.5 s wait and the next step brings it to 0.55 s.
    engine().StepSeconds(0.45f);
    EXPECT_TRUE(runner->log.empty());
    engine().StepSeconds(0.1f);
    EXPECT_EQ(runner->log, std::vector<std::string>{"real"});
  }
}

TEST_F(RoutineTest, HalfSpeedDoublesAScaledWait) {
  Time::SetTimeScale(0.5f);
  runner->StartCoroutine(runner->Seconds(1));
  // At half speed, 1.9 s gives 0.95 s of scaled time, short of the 1 s wait; 0.2 s more gives 1.05
  // s.
  engine().StepSeconds(1.9f);
  EXPECT_EQ(runner->log.size(), 1u);
  engine().StepSeconds(0.2f);
  EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrameNotTheSameOne) {
  // Even a wait that is already over suspends once, so the log holds "start" alone until a frame
  // has passed.
  runner->StartCoroutine(runner->Seconds(0));
  EXPECT_EQ(runner->log.size(), 1u);
  engine().Step(1.0f / 60);
  EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  runner->StartCoroutine(runner->Frames(3));
  engine().StepFrames(2);
  EXPECT_EQ(runner->resumed, 2);
  // One of these five frames resumes the last wait; the others find the routine finished and
  // already removed.
  engine().StepFrames(5);
  EXPECT_EQ(runner->resumed, 3);
  EXPECT_EQ(engine().GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, FixedWaitResumesAfterAFixedStepAndNeverWhileTimeStands) {
  Time::SetTimeScale(0);
  runner->StartCoroutine(runner->Fixed());
  engine().StepFrames(10);
  EXPECT_TRUE(runner->log.empty());
  Time::SetTimeScale(1);
  engine().StepFrames(2);  // 2/60 s passes the first 0.02 s step in the second frame
  ASSERT_EQ(runner->log.size(), 1u);
  // Frames are counted at time scale 0 too, so the ten idle ones plus two make 12.
  EXPECT_EQ(runner->log[0], "fixed@12");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  runner->StartCoroutine(runner->Parent());
  // The child runs to its own first wait within the StartCoroutine call.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"parent-start", "child-start"}));
  engine().StepSeconds(0.2f);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, StoppingByHandleByDeactivationAndByDestructionEndsRoutines) {
  Coroutine a = runner->StartCoroutine(runner->Seconds(0.1f));
  runner->StopCoroutine(a);
  engine().StepSeconds(0.3f);
  EXPECT_EQ(runner->log, std::vector<std::string>{"start"});

  runner->StartCoroutine(runner->Parent());
  runner->GetGameObject()->SetActive(false);
  // Deactivation ends the routine at once, without waiting for a frame.
  EXPECT_EQ(engine().GetRoutines().CountFor(runner), 0u);
  runner->GetGameObject()->SetActive(true);
  engine().StepSeconds(0.3f);
  // Activating the object again does not revive the routine, or "child-end" would have followed.
  EXPECT_EQ(runner->log.back(), "child-start");

  runner->StartCoroutine(runner->Frames(100));
  EXPECT_EQ(engine().GetRoutines().CountFor(runner), 1u);
  // Here the count is checked after a frame, unlike for the deactivation above.
  Destroy(runner->GetGameObject());
  engine().Step(1.0f / 60);
  EXPECT_EQ(engine().GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItsOwnerWhileRunning) {
  runner->StartCoroutine(runner->StopsItself());
  engine().StepFrames(3);
  EXPECT_EQ(runner->log, std::vector<std::string>{"before"});
  EXPECT_EQ(engine().GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  runner->GetGameObject()->SetActive(false);
  // Calling Seconds only creates the routine, and StartCoroutine is what runs it. The refused
  // start gives an empty handle, and the log stays without even "start".
  EXPECT_FALSE(runner->StartCoroutine(runner->Seconds(1)));
  EXPECT_TRUE(runner->log.empty());
}

}  // namespace
