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
