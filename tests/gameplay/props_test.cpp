// Props switched by their animation's events: a lamp, a screen and smoke; events of other
// animations change nothing.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/on_off_light.h"
#include "gameplay/on_off_smoke.h"
#include "gameplay/on_off_tv.h"
#include "gameplay/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace platform;

namespace {

class PropsTest : public GameTest {
 protected:
  template <class Prop>
  Prop* MakeProp(GameObject*& light) {
    GameObject* go = GameObject::Create("prop", level().GetTransform());
    go->SetActive(false);
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->SetSkeletonData(TestRig());
    anim->animationName = "Normal_Loop";
    light = GameObject::Create("light", level().GetTransform());
    auto* prop = go->AddComponent<Prop>();
    prop->anim = Ref<SkeletonAnimation>(anim);
    prop->light = Ref<GameObject>(light);
    go->SetActive(true);
    return prop;
  }
  void SetUp() override { LoadLevel(0); }
};

// The rig's idle loop lasts 2 s with "on" at 0.5 s and "off" at 1.5 s.
TEST_F(PropsTest, ALampIsLitBetweenItsOnAndOffEventsInEveryLoop) {
  GameObject* light = nullptr;
  MakeProp<game::OnOffLight>(light);
  Step(2);
  for (int loop = 0; loop < 2; ++loop) {
    StepSeconds(0.4f);
    const bool beforeOn = light->IsActiveSelf();
    StepSeconds(0.2f);
    EXPECT_TRUE(light->IsActiveSelf()) << "loop " << loop;
    StepSeconds(0.8f);
    EXPECT_TRUE(light->IsActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(light->IsActiveSelf());
    StepSeconds(0.4f);
    if (loop > 0) {
      EXPECT_FALSE(beforeOn);
    }
  }
}

TEST_F(PropsTest, AScreenIsDarkExactlyWhileALampWouldBeLit) {
  GameObject* lampLight = nullptr;
  GameObject* screenLight = nullptr;
  MakeProp<game::OnOffLight>(lampLight);
  MakeProp<game::OnOffTv>(screenLight);
  StepSeconds(0.6f);  // from the first event on
  for (int i = 0; i < 40; ++i) {
    StepSeconds(0.1f);
    EXPECT_NE(lampLight->IsActiveSelf(), screenLight->IsActiveSelf()) << "at step " << i;
  }
}

TEST_F(PropsTest, EventsOfOtherAnimationsChangeNothing) {
  GameObject* light = nullptr;
  game::OnOffLight* lamp = MakeProp<game::OnOffLight>(light);
  lamp->anim->GetAnimationState().SetAnimation(0, "Win", true);
  light->SetActive(false);
  StepSeconds(2.5f);
  EXPECT_FALSE(light->IsActiveSelf());
}

TEST_F(PropsTest, SmokeIsAGoalAfterOnAndAHazardAfterOff) {
  GameObject* smoke = nullptr;
  MakeProp<game::OnOffSmoke>(smoke);
  StepSeconds(0.7f);
  EXPECT_EQ(smoke->GetTag(), game::tags::kWin);
  StepSeconds(1.0f);
  EXPECT_EQ(smoke->GetTag(), game::tags::kEnemy);
}

// OnOff puts the light out one second of game time after it starts: not earlier, not while
// game time stands still, and not at all once the prop has been switched off.
TEST_F(PropsTest, OnOffPutsTheLightOutAfterOneSecondOfGameTime) {
  struct Case {
    const char* name;
    float scale;
    bool propOff;
    float at;
    bool lit;
  };
  const Case cases[] = {
      {"0.9 s in", 1, false, 0.9f, true},
      {"1.05 s in", 1, false, 1.05f, false},
      {"time stopped", 0, false, 2, true},
      {"half speed, 1.9 s in", 0.5f, false, 1.9f, true},
      {"half speed, 2.1 s in", 0.5f, false, 2.1f, false},
      {"prop switched off", 1, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* light = GameObject::Create("light", level().GetTransform());
    auto* lamp = GameObject::Create("lamp", level().GetTransform())->AddComponent<game::OnOffLight>();
    lamp->light = Ref<GameObject>(light);  // no animation: only the routine switches it
    Step();
    Time::SetTimeScale(c.scale);
    lamp->StartCoroutine(lamp->OnOff());
    if (c.propOff) lamp->GetGameObject()->SetActive(false);
    StepSeconds(c.at);
    EXPECT_EQ(light->IsActiveSelf(), c.lit);
    Time::SetTimeScale(1);
  }
  // Without a light it simply ends.
  auto* bare = GameObject::Create("bare", level().GetTransform())->AddComponent<game::OnOffLight>();
  bare->StartCoroutine(bare->OnOff());
  StepSeconds(1.1f);
  EXPECT_EQ(engine().GetRoutines().CountFor(bare), 0u);
}

// A hand held in smoke that turns into a hazard loses at the next continuing contact.
TEST_F(PropsTest, AHandHeldInSmokeLosesWhenItTurns) {
  GameObject* smoke = nullptr;
  MakeProp<game::OnOffSmoke>(smoke);
  auto* cloud = smoke->AddComponent<CircleCollider2D>();
  cloud->SetRadius(1.2f);
  cloud->SetIsTrigger(true);
  smoke->GetTransform()->SetPosition(hand().GetTransform()->GetPosition());
  PressAt(Vector2(hand().GetTransform()->GetPosition()));  // held: letting go in a goal would win
  StepSeconds(0.7f);
  EXPECT_TRUE(hand().isWinZone);
  StepSeconds(1.2f);
  EXPECT_EQ(hand().animLose, 1);
  StepSeconds(1.1f);
  EXPECT_TRUE(hand().isLose);
}

}  // namespace
