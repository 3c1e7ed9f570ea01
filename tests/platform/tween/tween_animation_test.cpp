// Tweens configured as data: a prefab sets up TweenAnimation components, which play by
// themselves or on request, restart, pause, stop, and report what they cannot animate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/tween_animation.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Steps the engine in fixed frames of a sixtieth of a second and compares transforms, alpha and
// logs with values worked out by hand. Components come from a JSON prefab through Build, or are
// added in code and set up before the first frame. An auto-playing component makes its tween in
// Start and moves from the second frame, so half a second takes 31 frames; after a direct Play it
// takes 30.
constexpr float kFrame = 1.0f / 60.0f;

// Counts the completions an interface event forwards to it.
class CompletionCounter : public Component {
 public:
  int count = 0;
  void Count() { ++count; }
  // Registers the method under a name, so an onComplete entry in the JSON can call it.
  static void Reflect(TypeBuilder<CompletionCounter>& t) { t.Method("Count", &CompletionCounter::Count); }
};

// The root's component plays by itself and moves glow, not the root, through the "#glow"
// reference. The other two have autoPlay off and wait for Play. The fade loops without end, and
// the punch reports its completion to the root's counter.
constexpr const char* kPanel = R"({
  "id": "root",
  "name": "panelEnd",
  "components": [
    {"type": "CompletionCounter"},
    {"type": "TweenAnimation", "target": "#glow", "animationType": "AnchorPos", "endValueV3": [30, 40],
     "duration": 0.25, "isRelative": true, "delay": 0.25}
  ],
  "children": [
    {"id": "next", "name": "next", "scale": [0.5, 0.5, 0], "components": [
      {"type": "TweenAnimation", "id": "dtAnimWin", "animationType": "PunchScale", "endValueV3": [0.1, 0.1, 0],
       "duration": 0.5, "vibrato": 4, "elasticity": 0.5, "autoPlay": false,
       "onComplete": [{"target": "#root", "component": "CompletionCounter", "method": "Count"}]}
    ]},
    {"id": "glow", "name": "glow", "rect": {"anchoredPosition": [0, 0]}, "components": [
      {"type": "CanvasGroup", "alpha": 0},
      {"type": "TweenAnimation", "id": "dtAnimLose", "animationType": "Fade", "endValueFloat": 1,
       "duration": 0.5, "ease": "Linear", "loops": -1, "loopType": "Yoyo", "autoPlay": false}
    ]}
  ]
})";

class TweenAnimationTest : public testing_support::EngineTest {
 protected:
  // The types are registered before any Build call, since the prefab text names its components by
  // these strings.
  TweenAnimationTest() {
    ComponentRegistry& registry = engine().GetRegistry();
    registry.Add<RectTransform>("RectTransform");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<CompletionCounter>("CompletionCounter");
    registry.Add<TweenAnimation>("TweenAnimation");
  }

  // Bad text adds a test failure with the parser's message and gives null, so callers assert the
  // result before using it.
  GameObject* Build(const std::string& text) {
    std::string error;
    std::shared_ptr<Prefab> prefab = JsonPrefab::FromText(text, "panel.json", &error);
    EXPECT_TRUE(prefab) << error;
    return prefab ? prefab->Instantiate() : nullptr;
  }
  void Frames(int n) { engine().StepFrames(n, kFrame); }
};

TEST_F(TweenAnimationTest, DataConfiguresWhatPlaysAndWhen) {
  GameObject* root = Build(kPanel);
  ASSERT_TRUE(root);
  Transform* next = root->GetTransform()->Find("next");
  auto* glow = static_cast<RectTransform*>(root->GetTransform()->Find("glow"));
  auto* win = next->GetGameObject()->GetComponent<TweenAnimation>();
  auto* lose = glow->GetGameObject()->GetComponent<TweenAnimation>();
  auto* group = glow->GetGameObject()->GetComponent<CanvasGroup>();
  ASSERT_TRUE(win && lose && group);
  EXPECT_EQ(lose->ease, Ease::Linear);
  EXPECT_EQ(lose->loopType, LoopType::Yoyo);

  // Only the auto-playing move of the root runs, on the rectangle it targets (made in Start of the first frame, it
  // moves from the second); it waits out its delay, then moves by its offset.
  Frames(15);
  EXPECT_FALSE(win->IsPlaying());
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(glow->GetAnchoredPosition(), Vector2(0, 0));
  // That makes 31 frames, 30 of them counted: 0.25 seconds of delay and 0.25 of movement. The
  // checks above fell at 14 / 60 = 0.233 seconds, still inside the delay.
  Frames(16);
  EXPECT_EQ(glow->GetAnchoredPosition(), Vector2(30, 40));

  // Played as the end panel plays them: the punch returns to the scale it started from.
  win->Play();
  lose->Play();
  EXPECT_TRUE(Tweens::IsTweening("dtAnimWin"));
  Frames(15);
  EXPECT_NE(next->GetLocalScale(), Vector3(0.5f, 0.5f, 0));
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(next->GetLocalScale(), Vector3(0.5f, 0.5f, 0));
  // The punch ended after 30 frames and its completion reached the counter once, through the event
  // set up in the JSON.
  EXPECT_EQ(root->GetComponent<CompletionCounter>()->count, 1);
  EXPECT_FALSE(Tweens::IsTweening("dtAnimWin"));
  // The fade goes back and forth for good.
  Frames(15);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  EXPECT_TRUE(lose->IsPlaying());
}

TEST_F(TweenAnimationTest, PlayAfterTheEndRunsItAgainFromTheStart) {
  GameObject* go = GameObject::Create("item");
  auto* anim = go->AddComponent<TweenAnimation>();
  anim->animationType = TweenAnimationType::Move;
  anim->endValueV3 = {4, 0, 0};
  anim->duration = 0.5f;
  anim->ease = Ease::Linear;
  int completions = 0;
  anim->onComplete.Add([&] { ++completions; });
  Frames(31);  // autoPlay made it in Start of the first frame; it moves from the second
  EXPECT_EQ(go->GetTransform()->GetPosition(), Vector3(4, 0, 0));
  // Play on a finished tween rewinds at once: the position is 0 again before another frame has
  // run.
  anim->Play();
  EXPECT_EQ(go->GetTransform()->GetPosition(), Vector3(0, 0, 0));
  Frames(15);
  EXPECT_NEAR(go->GetTransform()->GetPosition().x, 2, 1e-4f);
  // Restart mid-way goes back to the start too.
  anim->Restart();
  // Without the rewind these 15 frames would carry the item on from 2 to 4.
  Frames(15);
  EXPECT_NEAR(go->GetTransform()->GetPosition().x, 2, 1e-4f);
  Frames(15);
  // The run cut short by Restart is not counted. The two are the first run and the one that has
  // just ended.
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenAnimationTest, PauseHoldsAndKillStopsForGood) {
  GameObject* go = GameObject::Create("slot");
  auto* anim = go->AddComponent<TweenAnimation>();
  anim->animationType = TweenAnimationType::Rotate;
  anim->endValueFloat = 90;
  anim->duration = 1;
  anim->ease = Ease::Linear;
  anim->loops = -1;
  anim->id = "dtAnim";
  Frames(31);
  anim->Pause();
  Frames(30);
  EXPECT_NEAR(go->GetTransform()->GetAngle(), 45, 1e-3f);
  EXPECT_FALSE(anim->IsPlaying());
  // After a pause Play carries on from where it stopped, unlike Play after the end: 15 more frames
  // add 22.5 degrees to the 45.
  anim->Play();
  Frames(15);
  EXPECT_NEAR(go->GetTransform()->GetAngle(), 67.5f, 1e-3f);
  anim->Kill();
  EXPECT_FALSE(Tweens::IsTweening("dtAnim"));
  Frames(30);
  EXPECT_NEAR(go->GetTransform()->GetAngle(), 67.5f, 1e-3f);
  // A new play starts a fresh tween from where the object now is.
  anim->Play();
  EXPECT_TRUE(Tweens::IsTweening("dtAnim"));
}

TEST_F(TweenAnimationTest, ATargetObjectAndItsDestruction) {
  GameObject* owner = GameObject::Create("owner");
  GameObject* moved = GameObject::Create("moved");
  auto* anim = owner->AddComponent<TweenAnimation>();
  // The target is set before the first frame, because that is when Start makes the tween.
  anim->SetTarget(moved);
  anim->animationType = TweenAnimationType::Scale;
  anim->endValueV3 = {2, 2, 2};
  anim->duration = 0.5f;
  Frames(31);
  EXPECT_EQ(moved->GetTransform()->GetLocalScale(), Vector3(2));
  EXPECT_EQ(owner->GetTransform()->GetLocalScale(), Vector3(1));
  // Destroying the component takes its tween with it.
  anim->Restart();
  // Restart gave the component a live tween again, so the count of 0 below shows that destroying
  // the component removed it, not that the first run was over.
  Destroy(anim);
  Frames(1);
  EXPECT_EQ(TweenSystem::Get().ActiveCount(), 0);
}

TEST_F(TweenAnimationTest, ADestroyedTargetIsNotReplacedByTheOwnObject) {
  LogCapture log;
  GameObject* owner = GameObject::Create("owner");
  GameObject* moved = GameObject::Create("moved");
  auto* anim = owner->AddComponent<TweenAnimation>();
  anim->autoPlay = false;
  anim->animationType = TweenAnimationType::Move;
  anim->endValueV3 = {5, 0, 0};
  anim->SetTarget(moved);
  DestroyImmediate(moved);
  // A destroyed target reads as null, yet the component still tells it from having no target: Play
  // logs the loss and leaves the owner where it is until SetTarget(nullptr) clears it.
  EXPECT_EQ(anim->GetTarget(), nullptr);
  anim->Play();
  Frames(60);
  EXPECT_EQ(owner->GetTransform()->GetPosition(), Vector3(0, 0, 0));
  EXPECT_TRUE(log.Contains("destroyed"));
  // Cleared, the component animates its own object again.
  anim->SetTarget(nullptr);
  anim->Play();
  Frames(61);
  EXPECT_EQ(owner->GetTransform()->GetPosition(), Vector3(5, 0, 0));
}

TEST_F(TweenAnimationTest, WhatCannotBeAnimatedIsReportedWithTheObject) {
  LogCapture log;
  GameObject* go = GameObject::Create("plainObject");
  auto* fade = go->AddComponent<TweenAnimation>();
  fade->animationType = TweenAnimationType::Fade;
  auto* shake = go->AddComponent<TweenAnimation>();
  shake->animationType = TweenAnimationType::ShakeAnchorPos;
  // Both components play by themselves, so this frame tries to make their tweens. The plain object
  // has neither a CanvasGroup to fade nor a RectTransform to shake, and each attempt logs the
  // object's name once.
  Frames(1);
  EXPECT_FALSE(fade->IsPlaying());
  EXPECT_FALSE(shake->IsPlaying());
  EXPECT_EQ(log.Count("'plainObject'"), 2);
  EXPECT_TRUE(log.Contains("CanvasGroup"));
  EXPECT_TRUE(log.Contains("RectTransform"));
}

TEST_F(TweenAnimationTest, BadEnumNamesInDataNameTheFile) {
  std::string error;
  // The bad ease name is caught while the text is read, so there is no prefab to instantiate.
  auto prefab = JsonPrefab::FromText(
      R"({"name": "x", "components": [{"type": "TweenAnimation", "ease": "OutWobble"}]})", "bad.json", &error);
  EXPECT_FALSE(prefab);
  EXPECT_NE(error.find("bad.json"), std::string::npos);
  EXPECT_NE(error.find("OutWobble"), std::string::npos);
}

}  // namespace
