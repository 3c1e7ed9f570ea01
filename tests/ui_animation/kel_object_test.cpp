// The interface animation components: a host's show and hide poses through its fade, move and
// scale, Hide(true) snapping, shows on an inactive element, the raycast switch of its button,
// the shared shake/punch guard, the animator flags, the delayed links and the pulse.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/test_support.h"
#include "ui_animation/animator_flags.h"
#include "ui_animation/kel_animation_kinds.h"
#include "ui_animation/kel_object.h"

using namespace game;
using platform::Vector2;
using platform::Vector3;

namespace {

class KelObjectTest : public testing_support::EngineTest {
 protected:
  // An element with a button, a fade, a move from (0, -300) to (0, 200) and a scale; its
  // components are all in place before it wakes, as in a scene.
  KelObject* MakeElement(bool withButton = true) {
    go = platform::GameObject::CreateWith<platform::RectTransform>("Element");
    go->SetActive(false);
    if (withButton) {
      image = go->AddComponent<platform::Image>();
      go->AddComponent<platform::Button>()->targetGraphic = image;
    }
    go->AddComponent<platform::CanvasGroup>();
    fade = go->AddComponent<KelAnimationFade>();
    move = go->AddComponent<KelAnimationMove>();
    move->m_Start = {0, -300};
    move->m_End = {0, 200};
    scale = go->AddComponent<KelAnimationScale>();
    auto* host = go->AddComponent<KelObject>();
    go->SetActive(true);
    return host;
  }
  float Alpha() const { return go->GetComponent<platform::CanvasGroup>()->alpha; }
  Vector2 Pos() const { return static_cast<platform::RectTransform*>(go->GetTransform())->GetAnchoredPosition(); }
  Vector3 Scale() const { return go->GetTransform()->GetLocalScale(); }
  void Seconds(float s) { engine().StepSeconds(s); }

  platform::GameObject* go = nullptr;
  platform::Image* image = nullptr;
  KelAnimationFade* fade = nullptr;
  KelAnimationMove* move = nullptr;
  KelAnimationScale* scale = nullptr;
};

TEST_F(KelObjectTest, DefaultsOfTheKinds) {
  EXPECT_EQ(KelAnimation::ANIM_DUR, 0.5f);
  KelAnimationMove m;
  EXPECT_EQ(m.animDuration, 0.5f);
  EXPECT_EQ(m.showEase, platform::Ease::OutBack);
  EXPECT_EQ(m.hideEase, platform::Ease::InBack);
  EXPECT_EQ(m.moveEase, platform::Ease::OutQuad);
  EXPECT_EQ(KelAnimationFade{}.animDuration, 0.5f);
  KelAnimationSwitcher s;
  EXPECT_EQ(s.showAnim_paramName, "show");
  EXPECT_EQ(s.hideAnim_paramName, "hide");
  EXPECT_EQ(s.customDelay, 0);
  KelAnimationLink link;
  EXPECT_EQ(link.delay, 0);
  EXPECT_TRUE(link.delayHide);
}

TEST_F(KelObjectTest, StartsSnappedToItsHiddenPoseAndIgnoresTouches) {
  KelObject* host = MakeElement();
  EXPECT_EQ(host->GetAnims().size(), 3u);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(Pos(), Vector2(0, -300));
  EXPECT_EQ(Scale(), Vector3(0, 0, 0));
  EXPECT_FALSE(image->raycastTarget);
}

TEST_F(KelObjectTest, ShowPlaysEveryAnimationToItsShownPose) {
  KelObject* host = MakeElement();
  host->Show();
  EXPECT_TRUE(image->raycastTarget);
  Seconds(0.25f);
  EXPECT_GT(Alpha(), 0);
  EXPECT_LT(Alpha(), 1);
  EXPECT_GT(Pos().y, -300);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_EQ(Pos(), Vector2(0, 200));
  EXPECT_EQ(Scale(), Vector3(1, 1, 1));
  // A slow hide, interrupted by a show halfway, moves on from where it stood.
  host->Hide(false);
  EXPECT_FALSE(image->raycastTarget);
  Seconds(0.25f);
  const float halfway = Alpha();
  EXPECT_LT(halfway, 1);
  host->Show();
  Seconds(0.55f);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  // Hide(true) snaps at once, stopping what runs.
  host->Show();
  host->Hide(true);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(Pos(), Vector2(0, -300));
  EXPECT_EQ(Scale(), Vector3(0, 0, 0));
  Seconds(0.6f);
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(KelObjectTest, ShowOnAnInactiveElementSetsTheShownPoseAtOnce) {
  KelObject* host = MakeElement(false);
  go->SetActive(false);  // switching off snaps it hidden, as it already is
  host->Show();
  EXPECT_EQ(Alpha(), 1);
  EXPECT_EQ(Pos(), Vector2(0, 200));
  EXPECT_EQ(Scale(), Vector3(1, 1, 1));
  // A move's slow hide still starts its tween on an inactive object.
  move->Hide(false);
  EXPECT_TRUE(platform::Tweens::IsTweening(go->GetTransform()));
}

TEST_F(KelObjectTest, SwitchingTheElementOffSnapsItHidden) {
  KelObject* host = MakeElement();
  host->Show();
  Seconds(0.6f);
  go->SetActive(false);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(Pos(), Vector2(0, -300));
}

TEST_F(KelObjectTest, ShakeAndPunchShareOneGuard) {
  KelObject* host = MakeElement();
  host->Show();
  Seconds(0.6f);
  host->Shake();
  EXPECT_FALSE(host->canAnimate);
  const Vector3 before = Scale();
  host->PunchScale();  // refused while the shake runs
  Seconds(0.1f);
  EXPECT_EQ(Scale(), before);
  Seconds(0.5f);
  EXPECT_TRUE(host->canAnimate);
  EXPECT_EQ(Pos(), Vector2(0, 200));  // a shake ends where it began
  host->PunchScale();
  EXPECT_FALSE(host->canAnimate);
  Seconds(0.1f);
  EXPECT_NE(Scale(), Vector3(1, 1, 1));
  Seconds(0.5f);
  EXPECT_TRUE(host->canAnimate);
  EXPECT_EQ(Scale(), Vector3(1, 1, 1));
}

TEST_F(KelObjectTest, SwitcherSetsItsFlagsAfterTheDelayAndHidesAlikeEitherWay) {
  platform::GameObject* o = platform::GameObject::Create("Animated");
  auto* flags = o->AddComponent<AnimatorFlags>();
  auto* switcher = o->AddComponent<KelAnimationSwitcher>();
  switcher->customDelay = 0.5f;
  switcher->Show();
  Seconds(0.4f);
  EXPECT_FALSE(flags->GetBool("show"));
  Seconds(0.2f);
  EXPECT_TRUE(flags->GetBool("show"));
  EXPECT_FALSE(flags->GetBool("hide"));
  for (bool immediately : {true, false}) {
    flags->SetBool("show", true);
    flags->SetBool("hide", false);
    switcher->Hide(immediately);
    EXPECT_FALSE(flags->GetBool("show"));
    EXPECT_TRUE(flags->GetBool("hide"));
  }
}

TEST_F(KelObjectTest, LinksForwardAfterTheirDelayAndAHideCancelsAPendingShow) {
  KelObject* target = MakeElement(false);
  platform::GameObject* o = platform::GameObject::Create("Link");
  auto* link = o->AddComponent<KelAnimationLinkObject>();
  link->m_Link = target;
  link->delay = 0.5f;
  link->Show();
  Seconds(0.4f);
  EXPECT_EQ(Alpha(), 0);
  Seconds(0.2f);
  EXPECT_GT(Alpha(), 0);
  Seconds(0.5f);
  // A hide waits too, and a show in the meantime cancels it.
  link->Hide(false);
  Seconds(0.3f);
  link->Show();
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  // Without delayHide the hide is forwarded in the routine's first step; immediately, at once.
  link->delayHide = false;
  link->Hide(false);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  target->Show();
  Seconds(0.6f);
  link->Hide(true);
  EXPECT_EQ(Alpha(), 0);
  // A link on an inactive object forwards a show at once, whatever its delay.
  auto* group = go->GetComponent<platform::CanvasGroup>();
  o->SetActive(false);
  link->Show();
  EXPECT_TRUE(platform::Tweens::IsTweening(group));
  target->Hide(true);
  EXPECT_FALSE(platform::Tweens::IsTweening(group));
  auto* animLink = o->AddComponent<KelAnimationLink>();
  animLink->m_Link = fade;
  animLink->delay = 5;
  animLink->Show();
  EXPECT_TRUE(platform::Tweens::IsTweening(group));
}

TEST_F(KelObjectTest, PulseOncePerSecondWhileShown) {
  platform::GameObject* o = platform::GameObject::CreateWith<platform::RectTransform>("Pulse");
  auto* pulse = o->AddComponent<KelAnimationPScaleLoop>();
  o->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  pulse->Show();
  EXPECT_EQ(o->GetTransform()->GetLocalScale(), Vector3(1, 1, 1));
  EXPECT_TRUE(pulse->isAnimate);
  Seconds(0.9f);
  EXPECT_FALSE(platform::Tweens::IsTweening(o->GetTransform()));
  Seconds(0.2f);
  EXPECT_TRUE(platform::Tweens::IsTweening(o->GetTransform()));
  pulse->Hide(true);
  EXPECT_FALSE(pulse->isAnimate);
  const float kept = pulse->timerAnimate;
  Seconds(2);
  EXPECT_EQ(pulse->timerAnimate, kept);  // the timer keeps its value across hide and show
}

}  // namespace
