// The default screen animation: its hidden poses, the runs' start and end values, the
// four-frame wait of a request and the fallback duration.
#include "navigation_test_support.h"

#include "platform/ui/canvas_group.h"

using game::Manager;
using game::SceneDefaultAnimation;
using Type = SceneDefaultAnimation::AnimationType;

namespace {

// Drives the default screen animation either by hand, with progress values, or by stepping frames
// after a request. Make builds the panel, and the tests read the outcome from its position, alpha
// or scale. Show or Hide must come before ApplyProgress, because they fix the two ends between
// which it places the panel.
class SceneAnimationTest : public nav_test::NavigationTest {
 protected:
  // A 1080 x 1920 canvas with a panel at y = 40 carrying the animation of `type`.
  SceneDefaultAnimation* Make(Type type) {
    using namespace platform;
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    // The canvas needs its size before the animation is used: the slides' hidden poses lie one
    // canvas width or height away.
    canvasObject->AddComponent<Canvas>()->UpdateCanvasLayout();
    GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", canvasObject->GetTransform());
    // An offset other than 0 tells a kept y from a reset one: sideways slides stay at 40, vertical
    // ones end at 0.
    static_cast<RectTransform*>(panel->GetTransform())->SetAnchoredPosition({0, 40});
    auto* animation = panel->AddComponent<SceneDefaultAnimation>();
    animation->m_AnimationType = type;
    return animation;
  }
  static platform::Vector2 Pos(SceneDefaultAnimation* a) { return a->GetRectTransform()->GetAnchoredPosition(); }
};

TEST_F(SceneAnimationTest, HiddenPosesAndRunsForEachSlide) {
  struct Case {
    Type type;
    platform::Vector2 hidden, shown;
  };
  const Case cases[] = {
      {Type::SlideFromLeft, {-1080, 40}, {0, 40}},
      {Type::SlideFromRight, {1080, 40}, {0, 40}},
      {Type::SlideFromBottom, {0, -1920}, {0, 0}},
      {Type::SlideFromTop, {0, 1920}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SceneDefaultAnimation* a = Make(c.type);
    a->HideBeforeShowing();
    EXPECT_EQ(Pos(a), c.hidden);
    a->Show();
    a->ApplyProgress(0);  // easeInOutExpo starts 1/2048 of the way along
    // From the left this is -1080 + 1080 / 2048 = -1079.47, and the tolerance of 0.01 is fine
    // enough to notice that step of 0.53.
    EXPECT_NEAR(Pos(a).x, c.hidden.x + (c.shown.x - c.hidden.x) / 2048, 0.01f);
    EXPECT_NEAR(Pos(a).y, c.hidden.y + (c.shown.y - c.hidden.y) / 2048, 0.01f);
    a->ApplyProgress(0.5f);
    EXPECT_NEAR(Pos(a).x, (c.hidden.x + c.shown.x) / 2, 0.01f);  // easeInOutExpo is even about 0.5
    a->ApplyProgress(1);
    EXPECT_NEAR(Pos(a).x, c.hidden.x + (c.shown.x - c.hidden.x) * (1 - 1.0f / 2048), 0.01f);
    a->Hide();
    a->ApplyProgress(0);
    // Hide has swapped the ends, so progress 0 now lies beside the shown pose: for the bottom
    // slide 0 - 1920 / 2048 = -0.94.
    EXPECT_NEAR(Pos(a).y, c.shown.y + (c.hidden.y - c.shown.y) / 2048, 0.01f);
  }
}

TEST_F(SceneAnimationTest, FadeAndScaleWorkOnAlphaAndScale) {
  SceneDefaultAnimation* fade = Make(Type::Fade);
  fade->HideBeforeShowing();
  EXPECT_EQ(fade->GetCanvasGroup()->alpha, 0);
  fade->Show();
  fade->ApplyProgress(0.5f);
  EXPECT_FLOAT_EQ(fade->GetCanvasGroup()->alpha, 0.5f);
  SceneDefaultAnimation* scale = Make(Type::Scale);
  scale->HideBeforeShowing();
  EXPECT_EQ(scale->GetRectTransform()->GetLocalScale(), platform::Vector3(0, 0, 0));
  scale->Show();
  scale->ApplyProgress(0.5f);
  EXPECT_FLOAT_EQ(scale->GetRectTransform()->GetLocalScale().x, 0.5f);
  // The hidden pose has z at 0 too, but during the run z is already 1 while x is halfway.
  EXPECT_FLOAT_EQ(scale->GetRectTransform()->GetLocalScale().z, 1);
}

TEST_F(SceneAnimationTest, DurationFallsBackWhenTheManagerSaysZero) {
  EXPECT_FLOAT_EQ(Make(Type::Fade)->GetDuration(), 0.283f);
  Manager::SetSceneAnimationDuration(0.5f);
  EXPECT_FLOAT_EQ(Make(Type::Fade)->GetDuration(), 0.5f);
  Manager::SetSceneAnimationDuration(0);
  EXPECT_FLOAT_EQ(Make(Type::Fade)->GetDuration(), 0.283f);
  Manager::SetSceneAnimationDuration(-1);
  EXPECT_FLOAT_EQ(Make(Type::Fade)->GetDuration(), 0.283f);
}

TEST_F(SceneAnimationTest, RequestStartsOnTheFourthFrameAndANewRequestResetsTheCount) {
  SceneDefaultAnimation* a = Make(Type::SlideFromLeft);
  Frame();
  a->StartShow();
  Frames(3);
  EXPECT_FALSE(a->IsPlaying());
  // Three frames are already counted, so without a reset the run would start on the next frame
  // instead of the fourth from here.
  a->StartShow();
  Frames(3);
  EXPECT_FALSE(a->IsPlaying());
  Frame();
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(a->GetStartState(), game::SceneAnimation::StartState::IDLE);
  // Game time stopped: the run still ends after 0.283 s of real time, exactly at the end pose.
  platform::Time::SetTimeScale(0);
  Seconds(0.3f);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_NEAR(Pos(a).x, -1080.0f / 2048, 0.01f);
}

}  // namespace
