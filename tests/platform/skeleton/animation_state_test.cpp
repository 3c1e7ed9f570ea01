// Playing animations on tracks: events once per loop at their times, completions, holding the
// last pose, switching and queueing, crossfades, layering and unknown names.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "rig_fixture.h"
#include "support/test_support.h"

using namespace platform;
using skeleton_testing::Journal;
using skeleton_testing::LoadRig;
using Lines = std::vector<std::string>;

namespace {

// Update moves the tracks' clocks and raises events, while Apply writes the resulting pose into
// the separate skeleton. The journal is attached before any animation is set, so it also records
// the first start.
class AnimationStateTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    data = LoadRig(engine().GetResources());
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs with null
    // data.
    ASSERT_TRUE(data);
    skeleton = std::make_unique<Skeleton>(data);
    state = std::make_unique<AnimationState>(data);
    state->SetOwnerName("Figure");
    journal = std::make_unique<Journal>(*state);
  }
  /// Poses the skeleton from the state and returns the named bone's local rotation.
  float Rotation(const char* bone) {
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    return skeleton->FindBone(bone)->rotation;
  }
  // The x read here is local to the arm, so world transforms need no update, and the setup value
  // is 2.
  float HandX() {
    state->Apply(*skeleton);
    return skeleton->FindBone("hand")->x;
  }

  std::shared_ptr<SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<Journal> journal;  // outlives the state whose handlers point at it
  // Members are destroyed last to first, so moving this above the journal would reverse the order
  // that the journal relies on.
  std::unique_ptr<AnimationState> state;
};

TEST_F(AnimationStateTest, EventsFireOncePerLoopIncludingTimeZeroAndTheEnd) {
  ASSERT_TRUE(state->SetAnimation(0, "Loop", true));
  // Eight quarter seconds make exactly two loops. The step that lands on 2.0 raises the end and
  // completion of the second loop and also the tick at time zero of the third.
  for (int i = 0; i < 8; ++i) state->Update(0.25f);
  EXPECT_EQ(journal->lines,
            (Lines{"start:Loop", "event:tick@0", "event:tick@0.5", "event:end@1", "complete:Loop#1", "event:tick@0",
                   "event:tick@0.5", "event:end@1", "complete:Loop#2", "event:tick@0"}));
}

TEST_F(AnimationStateTest, AnEventArrivesInTheUpdateWhoseStepReachesItsTime) {
  state->SetAnimation(0, "Loop", true);
  state->Update(0.3f);
  EXPECT_EQ(journal->Count("event:tick@0.5"), 0);
  state->Update(0.2f);  // lands exactly on 0.5
  EXPECT_EQ(journal->Count("event:tick@0.5"), 1);
  // The clock is now at 0.99, just short of the end event at 1. The next step takes it to 1.01.
  state->Update(0.49f);
  EXPECT_EQ(journal->Count("event:end"), 0);
  state->Update(0.02f);
  EXPECT_EQ(journal->Count("event:end"), 1);
}

// However the 2.6 seconds are cut into frames, the same events fire the same number of times:
// ticks at 0, 0.5, 1, 1.5, 2, 2.5 and ends at 1 and 2.
TEST_F(AnimationStateTest, FrameLengthDoesNotChangeWhichEventsFire) {
  // The totals are 2.6, 2.75, 2.7, 2.6, 2.6 and 2.6 seconds. Each lies between the tick at 2.5 and
  // the loop end at 3, well away from both, so rounding in the summed steps cannot change the
  // counts.
  const struct {
    float step;
    int frames;
  } cases[] = {{2.6f, 1}, {0.25f, 11}, {0.3f, 9}, {0.1f, 26}, {1.0f / 60.0f, 156}, {1.3f, 2}};
  for (const auto& c : cases) {
    AnimationState fresh(data);
    Journal counts(fresh);
    fresh.SetAnimation(0, "Loop", true);
    for (int i = 0; i < c.frames; ++i) fresh.Update(c.step);
    EXPECT_EQ(counts.Count("event:tick"), 6) << "step " << c.step;
    EXPECT_EQ(counts.Count("event:end"), 2) << "step " << c.step;
    EXPECT_EQ(counts.Count("complete:"), 2) << "step " << c.step;
  }
}

TEST_F(AnimationStateTest, ALargeStepDeliversEverythingItSpansInTimeOrder) {
  TrackEntry* entry = state->SetAnimation(0, "Loop", true);
  state->Update(1.75f);
  EXPECT_EQ(journal->lines, (Lines{"start:Loop", "event:tick@0", "event:tick@0.5", "event:end@1", "complete:Loop#1",
                                   "event:tick@0", "event:tick@0.5"}));
  EXPECT_EQ(entry->GetCompletionCount(), 1);
  // Animation time wraps with the loop, 1.75 - 1 = 0.75, while track time keeps growing.
  EXPECT_FLOAT_EQ(entry->GetAnimationTime(), 0.75f);
  EXPECT_DOUBLE_EQ(entry->GetTrackTime(), 1.75);
}

TEST_F(AnimationStateTest, EventsCarryTheirEntryAndPayload) {
  std::vector<std::string> seen;
  state->onEvent.Add([&](TrackEntry& e, const AnimationEvent& ev) {
    seen.push_back(e.GetAnimation().name + "/" + ev.GetData().name + "/" + std::to_string(ev.intValue) + "/" +
                   ev.stringValue);
  });
  state->SetAnimation(0, "Loop", true);
  state->Update(0.5f);
  // The tick at zero takes its payload, 7 and "x", from the rig's event definition. The tick at
  // 0.5 overrides the integer with 1 and inherits the string.
  EXPECT_EQ(seen, (Lines{"Loop/tick/7/x", "Loop/tick/1/x"}));
}

TEST_F(AnimationStateTest, AnimationsInterpolateTheirKeysOverTheSetupPose) {
  state->SetAnimation(0, "Loop", true);
  EXPECT_FLOAT_EQ(Rotation("arm"), 90);  // setup 90 plus key 0
  // Halfway between the keys 0 and 90 the offset is 45, and the setup rotation of 90 is added to
  // it.
  state->Update(0.5f);
  EXPECT_FLOAT_EQ(Rotation("arm"), 135);
  // The hand rides on the arm: at 135 degrees, 2 along it.
  EXPECT_NEAR(skeleton->FindBone("hand")->GetWorldPosition().x, 1 - std::sqrt(2.0f), 1e-4f);
  state->Update(0.75f);  // wraps into the second loop
  // The clock stands at 1.25, a quarter into the second loop, so the offset is 22.5 degrees.
  EXPECT_FLOAT_EQ(Rotation("arm"), 90 + 90 * 0.25f);
}

TEST_F(AnimationStateTest, ANonLoopingAnimationHoldsItsLastPoseAndCompletesOnce) {
  // "Once" states no duration, so it lasts until its last key at 0.5.
  TrackEntry* entry = state->SetAnimation(0, "Once", false);
  state->Update(0.2f);
  // 0.2 of 0.5 seconds is 40% of the way to an offset of 1, added to the setup value 2. The
  // attachment key at 0.25 has not been reached, so the slot still shows "p".
  EXPECT_NEAR(HandX(), 2.4f, 1e-5f);
  EXPECT_EQ(skeleton->FindSlot("a")->GetAttachment()->name, "p");
  state->Update(0.6f);
  EXPECT_FLOAT_EQ(HandX(), 3);
  EXPECT_EQ(skeleton->FindSlot("a")->GetAttachment()->name, "q");
  for (int i = 0; i < 5; ++i) state->Update(0.5f);
  EXPECT_FLOAT_EQ(HandX(), 3);
  EXPECT_TRUE(entry->IsComplete());
  EXPECT_EQ(entry->GetCompletionCount(), 1);
  EXPECT_FLOAT_EQ(entry->GetAnimationTime(), 0.5f);
  EXPECT_EQ(journal->lines, (Lines{"start:Once", "complete:Once#1"}));
  EXPECT_EQ(state->GetCurrent(0), entry);  // still playing, holding
}

TEST_F(AnimationStateTest, SwitchingMidwayEndsTheOldAnimationAndDropsItsPose) {
  state->SetAnimation(0, "Loop", true);
  state->Update(0.5f);
  EXPECT_FLOAT_EQ(Rotation("arm"), 135);
  journal->lines.clear();

  TrackEntry* once = state->SetAnimation(0, "Once", false);
  // No mix is set for this pair, so the old animation ends at once, before the new one starts.
  EXPECT_EQ(journal->lines, (Lines{"end:Loop", "start:Once"}));
  EXPECT_EQ(state->GetCurrent(0), once);
  // The arm is not keyed by the new animation, so it is back in its setup pose.
  EXPECT_FLOAT_EQ(Rotation("arm"), 90);
  // "Once" is at time zero, where its translate key adds nothing to the setup 2.
  EXPECT_FLOAT_EQ(HandX(), 2);
  state->Update(1.0f);
  EXPECT_EQ(journal->Count("event:"), 0) << "the old animation's events must not fire any more";
}

TEST_F(AnimationStateTest, UnknownNamesAreLoggedWithTheFigureAndChangeNothing) {
  TrackEntry* loop = state->SetAnimation(0, "Loop", true);
  state->Update(0.25f);
  journal->lines.clear();
  LogCapture log;
  EXPECT_EQ(state->SetAnimation(0, "Lose4", true), nullptr);
  EXPECT_EQ(state->AddAnimation(0, "Lose5", true, 0), nullptr);
  EXPECT_EQ(state->SetAnimation(-1, "Loop", true), nullptr);
  EXPECT_TRUE(log.Contains("'Figure' has no animation named 'Lose4'"));
  EXPECT_TRUE(log.Contains("'Figure' has no animation named 'Lose5'"));
  EXPECT_TRUE(log.Contains("'Figure' has no track -1"));
  EXPECT_EQ(state->GetCurrent(0), loop);
  EXPECT_TRUE(journal->lines.empty());
  // Loop moves from 0.25 to 0.5 and raises only the tick there, which shows that the refused calls
  // neither restarted it nor put anything in its place.
  state->Update(0.25f);
  EXPECT_EQ(journal->lines, (Lines{"event:tick@0.5"}));
}

TEST_F(AnimationStateTest, AStateWithoutDataPlaysNothing) {
  AnimationState empty;
  empty.SetOwnerName("Blank");
  LogCapture log;
  EXPECT_EQ(empty.SetAnimation(0, "Loop", true), nullptr);
  EXPECT_TRUE(log.Contains("'Blank' has no skeleton data"));
  empty.Update(1);
  EXPECT_EQ(empty.GetCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, AQueuedAnimationStartsWhenThePreviousOneEnds) {
  state->SetAnimation(0, "Loop", true);
  // With a delay of 0 the queued animation waits for the running loop to finish, which here is at
  // 1.0.
  TrackEntry* once = state->AddAnimation(0, "Once", false, 0);
  ASSERT_TRUE(once);
  state->Update(0.75f);
  EXPECT_EQ(state->GetCurrent(0)->GetAnimation().name, "Loop");
  state->Update(0.5f);
  EXPECT_EQ(state->GetCurrent(0), once);
  // The quarter second past the switch belongs to the new animation.
  EXPECT_DOUBLE_EQ(once->GetTrackTime(), 0.25);
  // No tick at time zero follows the completion. The queued animation takes over at the loop
  // boundary before Loop can begin another round.
  EXPECT_EQ(journal->lines, (Lines{"start:Loop", "event:tick@0", "event:tick@0.5", "event:end@1", "complete:Loop#1",
                                   "end:Loop", "start:Once"}));
}

TEST_F(AnimationStateTest, AQueuedAnimationCanWaitAGivenDelayAndOnAnEmptyTrackStartsNow) {
  // The delay of 3 has no effect because nothing is playing on track 1 to wait for.
  TrackEntry* other = state->AddAnimation(1, "Other", true, 3);
  EXPECT_EQ(state->GetCurrent(1), other);
  // This delay runs from the start of "Other". The two steps below add up to 0.5, so "Wave" takes
  // over at 0.4 and is already 0.1 in.
  TrackEntry* wave = state->AddAnimation(1, "Wave", true, 0.4f);
  state->Update(0.3f);
  EXPECT_EQ(state->GetCurrent(1), other);
  state->Update(0.2f);
  EXPECT_EQ(state->GetCurrent(1), wave);
  EXPECT_NEAR(wave->GetTrackTime(), 0.1, 1e-6);
  // SetAnimation drops what was queued.
  state->AddAnimation(1, "Other", true, 0.1f);
  state->SetAnimation(1, "Loop", true);
  // Had the queued entry survived SetAnimation, it would have replaced Loop within this step.
  state->Update(1);
  EXPECT_EQ(state->GetCurrent(1)->GetAnimation().name, "Loop");
}

TEST_F(AnimationStateTest, ACrossfadeBlendsBothPosesAndEndsTheOldOneAfterwards) {
  state->SetMix("Loop", "Once", 1.0f);
  state->SetAnimation(0, "Loop", true);
  journal->lines.clear();
  TrackEntry* once = state->SetAnimation(0, "Once", false);
  // With a mix duration set, "end:Loop" is held back until the fade is over, so only the start is
  // reported here.
  EXPECT_EQ(journal->lines, (Lines{"start:Once"}));
  EXPECT_FLOAT_EQ(once->mixDuration, 1.0f);
  EXPECT_FLOAT_EQ(Rotation("arm"), 90) << "at the switch the pose is still the old one";

  state->Update(0.5f);
  // Halfway: the arm is halfway between Loop's 135 (its clock ran on) and the setup 90; the
  // hand halfway between setup 2 and Once's 3.
  EXPECT_FLOAT_EQ(Rotation("arm"), 112.5f);
  EXPECT_FLOAT_EQ(HandX(), 2.5f);
  EXPECT_EQ(journal->Count("end:Loop"), 0);
  // Loop's clock has just passed its tick at 0.5, so an event would have shown up here.
  EXPECT_EQ(journal->Count("event:"), 0) << "a fading animation raises no events";

  // The fade reaches its full second. Loop gets its end notification now and no longer adds to the
  // pose, which leaves the arm in its setup rotation.
  state->Update(0.5f);
  EXPECT_EQ(journal->Count("end:Loop"), 1);
  EXPECT_FLOAT_EQ(Rotation("arm"), 90);
  EXPECT_FLOAT_EQ(HandX(), 3);
  EXPECT_EQ(once->GetMixingFrom(), nullptr);
}

TEST_F(AnimationStateTest, RotationsCrossfadeTheShortWayRound) {
  SkeletonPose from, to;
  skeleton->CapturePose(from);
  to = from;
  // Index 1 is the arm, the second bone in the rig. From 170 to -170 it is 20 degrees by way of
  // 180, whereas averaging the plain numbers would give 0.
  from.bones[1].rotation = 170;
  to.bones[1].rotation = -170;
  skeleton->BlendPose(from, to, 0.5f);
  // The blend may come out as 180 or -180. Adding 360 and taking the remainder turns either into
  // 180.
  EXPECT_NEAR(std::fmod(skeleton->FindBone("arm")->rotation + 360.0f, 360.0f), 180.0f, 1e-3f);
}

TEST_F(AnimationStateTest, HigherTracksOverrideWhatTheyKeyAndClearingRestoresTheRest) {
  state->SetAnimation(0, "Loop", true);
  state->Update(0.5f);
  state->SetAnimation(1, "Wave", true);
  // "Wave" sets the arm to the setup 90 plus its key of 30. It replaces the 135 from track 0 and
  // does not add to it.
  EXPECT_FLOAT_EQ(Rotation("arm"), 120);
  state->ClearTrack(1);
  EXPECT_FLOAT_EQ(Rotation("arm"), 135);
  state->ClearTrack(0);
  EXPECT_FLOAT_EQ(Rotation("arm"), 90);
  EXPECT_EQ(journal->Count("end:"), 2);
}

TEST_F(AnimationStateTest, DrawOrderKeysReorderTheSlots) {
  state->SetAnimation(0, "Swap", false);
  state->Apply(*skeleton);
  // The front of the draw order is drawn first, so it lies behind the others. The setup order is
  // "a", then "b".
  EXPECT_EQ(skeleton->GetDrawOrder().front()->GetName(), "b");
  state->ClearTrack(0);
  // With no track left, Apply must put the setup draw order back.
  state->Apply(*skeleton);
  EXPECT_EQ(skeleton->GetDrawOrder().front()->GetName(), "a");
}

TEST_F(AnimationStateTest, AHandlerMaySwitchTheAnimationAndTheRestOfTheStepFollowsIt) {
  state->onEvent.Add([this](TrackEntry& e, const AnimationEvent& ev) {
    // The integer 1 singles out the tick at 0.5, since the one at zero carries 7. The switch
    // therefore happens inside Update, while it is still delivering the step.
    if (e.GetAnimation().name == "Loop" && ev.intValue == 1) state->SetAnimation(0, "Other", true);
  });
  state->SetAnimation(0, "Loop", true);
  state->Update(2.0f);  // the switch happens at the 0.5 event; what Loop would raise later does not
  // The rest of the 2 seconds is not handed to "Other", or its tick at 0.25 would already be
  // listed. It starts from zero and raises that tick in the next update.
  EXPECT_EQ(journal->lines, (Lines{"start:Loop", "event:tick@0", "event:tick@0.5", "end:Loop", "start:Other"}));
  EXPECT_EQ(state->GetCurrent(0)->GetAnimation().name, "Other");
  state->Update(0.25f);
  EXPECT_EQ(journal->lines.back(), "event:tick@0.25");
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
  state->timeScale = 2;
  TrackEntry* entry = state->SetAnimation(0, "Loop", true);
  entry->timeScale = 0.25f;
  state->Update(1.0f);
  // One second times the state's 2 times the entry's 0.25 moves the track by 0.5. A state scale of
  // 0 then freezes it.
  EXPECT_DOUBLE_EQ(entry->GetTrackTime(), 0.5);
  state->timeScale = 0;
  state->Update(1.0f);
  EXPECT_DOUBLE_EQ(entry->GetTrackTime(), 0.5);
}

TEST_F(AnimationStateTest, ChangingTheDataEndsEveryTrack) {
  state->SetAnimation(0, "Loop", true);
  // Track 1 stays empty, so SetData has to cope with a gap between the playing tracks.
  state->SetAnimation(2, "Wave", true);
  // Passing the data already in use still ends every track.
  state->SetData(data);
  EXPECT_EQ(journal->Count("end:"), 2);
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  EXPECT_EQ(state->GetCurrent(2), nullptr);
}

}  // namespace
