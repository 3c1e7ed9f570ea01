// The tween timeline: duration, time scale and unscaled time, delay, loops, completion
// callbacks, kills by handle, id and target, destroyed targets and handles kept afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Follows single tweens through their life: created by a Tweens call, advanced by engine frames of
// 1/60 s, then ended by completion, a kill or the loss of their target. Progress is read through
// X(), and callbacks count into locals captured by reference. A handle is active while its tween
// exists and turns inert afterwards; a completed tween goes away by itself unless auto-kill is
// switched off. Most frame counts sit on or just beside a boundary, so changing a duration means
// changing the counts too.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public testing_support::EngineTest {
 protected:
  GameObject* box = GameObject::Create("box");
  Transform* t = box->GetTransform();

  float X() const { return t->GetPosition().x; }
  void Frames(int n) { engine().StepFrames(n, kFrame); }
};

TEST_F(TweenTest, AHalfSecondTweenEndsAfterHalfASecond) {
  // A negative time cannot come from the clock, so it shows whether the callback ever ran.
  float completedAt = -1;
  int completions = 0;
  Tween tween = Tweens::MoveX(t, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    completedAt = Time::GetTime();
    ++completions;
  });
  Frames(15);
  EXPECT_NEAR(X(), 5, 1e-4f);
  // Frame 29 is one short of 0.5 s; together with the next step this pins completion to frame 30
  // exactly.
  Frames(14);
  EXPECT_LT(X(), 10);
  EXPECT_TRUE(tween.IsPlaying());
  Frames(1);
  EXPECT_EQ(X(), 10);
  EXPECT_NEAR(completedAt, 0.5f, 1e-4f);
  Frames(30);
  EXPECT_EQ(completions, 1);
  // Completion releases the tween, so the handle goes inert without a kill.
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, MadeDuringAFrameItFirstMovesInTheNext) {
  Tweens::MoveX(t, 10, 1).SetEase(Ease::Linear);
  // The first frame after creation advances it by that frame only.
  Frames(1);
  EXPECT_NEAR(X(), 10 * kFrame, 1e-4f);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroAndUnscaledOnesDoNot) {
  GameObject* other = GameObject::Create("other");
  Tweens::MoveX(t, 10, 0.5f).SetEase(Ease::Linear);
  Tweens::MoveX(other->GetTransform(), 10, 0.5f).SetEase(Ease::Linear).SetUnscaledTime();
  Time::SetTimeScale(0);
  // A full second passes at scale 0: twice what the unscaled tween needs, while the scaled one
  // gains nothing.
  Frames(60);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(other->GetTransform()->GetPosition().x, 10);
  Time::SetTimeScale(2);
  // At scale 2, 15 frames of real time are 0.5 s of game time, the whole duration.
  Frames(15);
  EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
  Tweens::MoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(20);
  EXPECT_EQ(X(), 0);
  // Moved while the tween waits: the tween starts from here.
  t->SetPosition({4, 0, 0});
  // Frame 30 is where the delay runs out, so the object still stands at the value just picked up
  // as the start.
  Frames(10);
  EXPECT_NEAR(X(), 4, 1e-4f);
  Frames(15);
  // Half of the way from 4 to 10; a start read at creation would give 5 instead.
  EXPECT_NEAR(X(), 7, 1e-4f);
  Frames(15);
  EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, RelativeEndCountsFromTheStart) {
  t->SetPosition({3, 0, 0});
  Tweens::MoveX(t, 2, 0.2f).SetRelative();
  Frames(12);
  // The end is 3 + 2; taken as an absolute value it would be 2.
  EXPECT_EQ(X(), 5);
}

TEST_F(TweenTest, LoopsForeverWithRestart) {
  int completions = 0;
  Tween tween = Tweens::MoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completions; });
  Frames(15);
  EXPECT_NEAR(X(), 5, 1e-3f);
  Frames(30);  // 0.75 s: a quarter into the second loop, restarted from 0
  EXPECT_NEAR(X(), 5, 1e-3f);
  Frames(600);
  EXPECT_TRUE(tween.IsPlaying());
  // 645 frames are 10.75 s, or 21.5 passes of 0.5 s.
  EXPECT_GE(tween.GetCompletedLoops(), 21);
  // The completion callback belongs to the whole tween, not to a loop, so an endless one does not
  // reach it.
  EXPECT_EQ(completions, 0);
  EXPECT_GE(X(), 0);
  EXPECT_LE(X(), 10);
}

TEST_F(TweenTest, YoyoGoesBackAndAnEvenCountEndsAtTheStart) {
  int completions = 0;
  // The count is in passes: one out and one back, 0.5 s each, so the tween takes 60 frames and
  // calls back once.
  Tweens::MoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Frames(30);
  EXPECT_NEAR(X(), 10, 1e-3f);
  Frames(15);
  EXPECT_NEAR(X(), 5, 1e-3f);
  Frames(15);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartLoopsOfAFiniteCountEndAtTheEnd) {
  std::vector<float> ends;
  Tweens::MoveX(t, 10, 0.25f).SetLoops(3).OnComplete([&] { ends.push_back(X()); });
  // Three passes of 0.25 s take 45 frames, so nothing may be reported at 44.
  Frames(44);
  EXPECT_TRUE(ends.empty());
  Frames(1);
  // The callback reads the position itself, so the end value must be written before it runs. The
  // one-element list also rules out a call per loop.
  EXPECT_EQ(ends, std::vector<float>{10});
}

TEST_F(TweenTest, KillStopsWithoutCallbackUnlessAskedToComplete) {
  int completions = 0;
  Tween quiet = Tweens::MoveX(t, 10, 1).OnComplete([&] { ++completions; });
  Frames(10);
  const float where = X();
  quiet.Kill();
  Frames(60);
  EXPECT_EQ(X(), where);
  EXPECT_EQ(completions, 0);

  Tween loud = Tweens::MoveX(t, 20, 1).OnComplete([&] { ++completions; });
  // No frame has run since this tween was made: the jump to the end and the callback both happen
  // inside the call.
  loud.Kill(true);
  EXPECT_EQ(X(), 20);
  EXPECT_EQ(completions, 1);
  Frames(60);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillByIdStopsEveryTweenWithThatIdOnly) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  // Endless loops make sure that these two can only stop through the kill.
  Tweens::MoveX(a->GetTransform(), 10, 1).SetId("handTT").SetLoops(-1);
  Tweens::MoveX(b->GetTransform(), 10, 1).SetId("handTT").SetLoops(-1);
  Tween kept = Tweens::MoveX(t, 10, 1).SetId("other");
  EXPECT_TRUE(Tweens::IsTweening("handTT"));
  EXPECT_FALSE(Tweens::IsTweening("nothing"));
  Frames(6);
  // The result is the number of tweens stopped, which is why the repeat below gives 0.
  EXPECT_EQ(Tweens::KillById("handTT"), 2);
  EXPECT_FALSE(Tweens::IsTweening("handTT"));
  const float ax = a->GetTransform()->GetPosition().x;
  Frames(6);
  EXPECT_EQ(a->GetTransform()->GetPosition().x, ax);
  EXPECT_TRUE(kept.IsPlaying());
  EXPECT_EQ(Tweens::KillById("handTT"), 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  GameObject* other = GameObject::Create("other");
  int completions = 0;
  Tweens::MoveX(t, 10, 1).OnComplete([&] { ++completions; });
  Tweens::Scale(t, 2.0f, 1).OnComplete([&] { ++completions; });
  Tween elsewhere = Tweens::MoveX(other->GetTransform(), 10, 1);
  EXPECT_TRUE(Tweens::IsTweening(t));
  // Both the move and the scale count, since they share one target. Their callbacks stay silent,
  // so the total at the end is 2 and not 4.
  EXPECT_EQ(Tweens::KillByTarget(t), 2);
  EXPECT_FALSE(Tweens::IsTweening(t));
  EXPECT_TRUE(elsewhere.IsPlaying());
  // With complete, each jumps to its end and calls back once.
  Tweens::MoveX(t, 10, 1).OnComplete([&] { ++completions; });
  Tweens::Scale(t, 2.0f, 1).OnComplete([&] { ++completions; });
  EXPECT_EQ(Tweens::KillByTarget(t, true), 2);
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(t->GetLocalScale(), Vector3(2));
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenQuietly) {
  int completions = 0;
  int updates = 0;
  Tween tween = Tweens::MoveX(t, 10, 0.5f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
  Frames(5);
  Destroy(box);
  Frames(1);  // the object lives to the end of this frame
  // Read after the frame in which the object was still alive, because an update in that frame is
  // allowed.
  const int updatesBefore = updates;
  Frames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_FALSE(tween.IsActive());
  // Everything on a dead handle is harmless.
  tween.Kill(true);
  tween.Restart();
  tween.SetEase(Ease::Linear).SetDelay(1).OnComplete([&] { ++completions; });
  EXPECT_EQ(completions, 0);
  // None of the calls on the dead handle may have brought a tween back.
  EXPECT_EQ(TweenSystem::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, AGenericTweenWithATargetStopsWithIt) {
  float value = 0;
  GameObject* owner = GameObject::Create("owner");
  // The getter and setter only touch a local, so SetTarget is what ties the tween's life to the
  // owner.
  Tween tween = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1).SetTarget(owner);
  Frames(6);
  const float before = value;
  EXPECT_GT(before, 0);
  // Removal is immediate, with no last frame as after Destroy, so the value must stop right here.
  DestroyImmediate(owner);
  Frames(6);
  EXPECT_EQ(value, before);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, AHandleKeptAfterTheEndDoesNothing) {
  int completions = 0;
  Tween tween = Tweens::MoveX(t, 10, 0.1f).OnComplete([&] { ++completions; });
  Frames(10);
  // ASSERT, because the rest makes sense only once the tween has ended.
  ASSERT_EQ(completions, 1);
  // Moved off the end value, so a tween revived by the calls below would show in X().
  t->SetPosition({0, 0, 0});
  tween.Restart();
  tween.Complete();
  tween.Kill(true);
  Frames(10);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(tween.GetDuration(), 0);
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Tween tween = Tweens::MoveX(t, 10, 1).SetEase(Ease::Linear);
  Frames(30);
  tween.Pause();
  Frames(30);
  EXPECT_NEAR(X(), 5, 1e-3f);
  EXPECT_FALSE(tween.IsPlaying());
  // A paused tween still counts as tweening its target, although it is not playing.
  EXPECT_TRUE(Tweens::IsTweening(t));
  tween.Play();
  Frames(30);
  EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, KeptAfterCompletingItCanRestart) {
  int completions = 0;
  Tween tween = Tweens::MoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completions; });
  Frames(30);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_TRUE(tween.IsActive());
  // A finished tween that is kept stays active for its handle but no longer counts as tweening the
  // target.
  EXPECT_FALSE(Tweens::IsTweening(t));
  tween.Restart();
  EXPECT_EQ(X(), 0);  // back to the start value at once
  Frames(15);
  EXPECT_NEAR(X(), 5, 1e-3f);
  Frames(15);
  // A restarted tween calls back again, once for each run.
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensWhileTweensRun) {
  GameObject* other = GameObject::Create("other");
  // Declared before the callback that fills it in, and needed after the callback has returned.
  Tween second;
  Tween doomed = Tweens::MoveX(other->GetTransform(), 10, 1).SetId("doomed");
  Tweens::MoveX(t, 1, 0.1f).OnComplete([&] {
    Tweens::KillById("doomed");
    // The next stage starts from here, in the next frame.
    second = Tweens::MoveX(t, 2, 0.1f).SetEase(Ease::Linear);
  });
  Frames(6);
  EXPECT_FALSE(doomed.IsActive());
  EXPECT_TRUE(second.IsPlaying());
  // The second tween was made during frame 6 and must not advance in it, or X would already be
  // past 1.
  EXPECT_EQ(X(), 1);
  Frames(6);
  EXPECT_EQ(X(), 2);
}

TEST_F(TweenTest, ACallbackKillingItsOwnTweenIsSafe) {
  int updates = 0;
  // The callback captures this variable, so it must exist before the tween is built and assigned
  // to it.
  Tween tween;
  tween = Tweens::MoveX(t, 10, 1).OnUpdate([&] {
    if (++updates == 3) tween.Kill();
  });
  Frames(10);
  // The kill in the third update takes effect at once; the remaining seven frames add none.
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstStep) {
  int completions = 0;
  Tweens::MoveX(t, 3, 0).OnComplete([&] { ++completions; });
  // Creating the tween does not apply it; even a zero duration waits for a frame.
  EXPECT_EQ(X(), 0);
  Frames(1);
  EXPECT_EQ(X(), 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EngineShutdownWithTweensRunningIsClean) {
  Tween tween = Tweens::MoveX(t, 10, 1).SetLoops(-1).OnComplete([] { FAIL() << "no completion at shutdown"; });
  Frames(3);
  // Shuts the engine down early so that the handle can be checked afterwards. The framework calls
  // TearDown again after the body, so it has to tolerate a second call.
  TearDown();
  EXPECT_FALSE(tween.IsActive());
}

}  // namespace
