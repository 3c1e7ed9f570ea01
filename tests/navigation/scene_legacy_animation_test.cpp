// The clip-playing screen animation: a stacked screen stands in its show clip's first frame,
// shows and hides through its clips to their last poses and reports each end to Manager one
// frame after that pose, in real time while the time scale is 0, at the manager's duration
// or, with a duration of 0, at the clips' own speeds; a screen whose clip player or clip is
// missing warns once and shows and hides at once, so the stack goes on.
#include "navigation_test_support.h"

#include <algorithm>
#include <optional>

#include "navigation/scene_legacy_animation.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/clip_animation.h"

using game::Manager;
using game::SceneLegacyAnimation;
using namespace platform;

namespace {

// Show: x from 300 to 0 and alpha 0 to 1 over 1 s. Hide: scale 1 to 0.5 over 0.5 s.
constexpr const char* kShow = R"({"name": "Show", "curves": [
  {"property": "position.x", "keys": [[0, 300], [1, 0]]},
  {"path": "Title", "property": "alpha", "keys": [[0, 0], [1, 1]]}]})";
constexpr const char* kHide = R"({"name": "Hide", "curves": [
  {"property": "scale.x", "keys": [[0, 1], [0.5, 0.5]]}]})";

class SceneLegacyAnimationTest : public nav_test::NavigationTest {
 protected:
  /// Registers a stacked screen `name` whose panel plays `clips` (none: no clip player at all).
  static void AddClipScreen(const std::string& name, std::optional<std::vector<std::string>> clips) {
    SceneManager::Register(name, [name, clips] {
      GameObject* root = GameObject::CreateWith<RectTransform>(name);
      auto* controller = root->AddComponent<nav_test::JournalController>();
      controller->name = name;
      GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas", root->GetTransform());
      canvasObject->AddComponent<Canvas>()->UpdateCanvasLayout();
      GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", canvasObject->GetTransform());
      GameObject::CreateWith<RectTransform>("Title", panel->GetTransform());
      if (clips) {
        auto* player = panel->AddComponent<ClipAnimation>();
        for (const std::string& json : *clips) player->AddClip(AnimationClip::Parse(json, "", nullptr));
      }
      auto* animation = panel->AddComponent<SceneLegacyAnimation>();
      animation->m_Controller = controller;
      controller->Animation = animation;
    });
  }

  /// The animation of the newest screen `name`.
  static SceneLegacyAnimation* Anim(const std::string& name) {
    auto* c = nav_test::JournalController::newest[name].Get();
    return c ? dynamic_cast<SceneLegacyAnimation*>(c->Animation.Get()) : nullptr;
  }
  static RectTransform* Panel(const std::string& name) {
    return static_cast<RectTransform*>(Anim(name)->GetTransform());
  }
  static float TitleAlpha(const std::string& name) {
    auto* group = Panel(name)->Find("Title")->GetGameObject()->GetComponent<CanvasGroup>();
    return group ? group->alpha : 1;
  }
  /// Some journal entry starts with `entry` ("Pop:OnActive" also matches its payload).
  bool Saw(const std::string& entry) const {
    return std::any_of(journal.begin(), journal.end(), [&](const std::string& e) { return e.rfind(entry, 0) == 0; });
  }

  /// Opens "Pop" over a main screen, with the manager's animation duration `duration`, and
  /// waits until it has loaded (its show request is pending).
  void OpenPop(float duration) {
    AddScreen("Main");
    StartOn("Main");  // the first use of the manager sets its defaults
    Manager::SetSceneAnimationDuration(duration);
    journal.clear();
    Manager::Add("Pop");
    for (int i = 0; i < 10 && !Saw("Pop:OnActive"); ++i) Frame();
    ASSERT_TRUE(Saw("Pop:OnActive"));
  }
};

TEST_F(SceneLegacyAnimationTest, ShowAndHideRunTheirClipsToTheLastPoseAndReportTheEnds) {
  AddClipScreen("Pop", std::vector<std::string>{kShow, kHide});
  OpenPop(0.5f);
  Frame();  // the first frame: the stacked screen stands in the show clip's first frame
  EXPECT_FLOAT_EQ(Panel("Pop")->GetAnchoredPosition().x, 300);
  EXPECT_FLOAT_EQ(TitleAlpha("Pop"), 0);
  // Both clips were set to last the manager's 0.5 s.
  ClipAnimation* player = Anim("Pop")->GetAnimation();
  EXPECT_FLOAT_EQ(player->GetState("Show")->speed, 2);
  EXPECT_FLOAT_EQ(player->GetState("Hide")->speed, 1);
  Seconds(0.3f);  // four frames of waiting, then about a quarter second of the clip
  EXPECT_TRUE(Anim("Pop")->IsPlayingLegacyAnim());
  EXPECT_FALSE(Saw("Pop:OnShown"));
  const float x = Panel("Pop")->GetAnchoredPosition().x;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 300);
  Seconds(0.4f);
  EXPECT_TRUE(Saw("Pop:OnShown"));
  EXPECT_FALSE(Anim("Pop")->IsPlayingLegacyAnim());
  EXPECT_FLOAT_EQ(Panel("Pop")->GetAnchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(TitleAlpha("Pop"), 1);
  EXPECT_FALSE(player->GetState("Show")->enabled);

  Manager::Close();
  Seconds(0.3f);
  EXPECT_FALSE(Saw("Pop:OnHidden"));
  EXPECT_EQ(Anim("Pop")->GetCurrClipName(), "Hide");
  Seconds(0.4f);
  EXPECT_TRUE(Saw("Pop:OnHidden"));
  EXPECT_TRUE(Saw("Main:OnReFocus"));
  EXPECT_EQ(Manager::stackCount(), 1);
}

TEST_F(SceneLegacyAnimationTest, TheEndIsReportedOneFrameAfterTheLastPose) {
  AddClipScreen("Pop", std::vector<std::string>{kShow, kHide});
  OpenPop(0.5f);
  SceneLegacyAnimation* anim = Anim("Pop");
  for (int i = 0; i < 120 && !anim->IsEndAnim(); ++i) Frame();
  ASSERT_TRUE(anim->IsEndAnim());
  EXPECT_FLOAT_EQ(anim->GetAccumTime(), 1);  // clamped to the clip's length
  EXPECT_FLOAT_EQ(Panel("Pop")->GetAnchoredPosition().x, 0);
  EXPECT_FALSE(Saw("Pop:OnShown"));
  Frame();
  EXPECT_TRUE(Saw("Pop:OnShown"));

  Manager::Close();
  for (int i = 0; i < 120 && !(anim->IsEndAnim() && anim->GetCurrClipName() == "Hide"); ++i) Frame();
  EXPECT_FLOAT_EQ(Panel("Pop")->GetLocalScale().x, 0.5f);
  EXPECT_FALSE(Saw("Pop:OnHidden"));
  Frame();
  EXPECT_TRUE(Saw("Pop:OnHidden"));
}

TEST_F(SceneLegacyAnimationTest, ClipsStepInRealTimeWhileTheGameStandsStill) {
  AddClipScreen("Pop", std::vector<std::string>{kShow, kHide});
  AddScreen("Main");
  StartOn("Main");
  Time::SetTimeScale(0);
  Manager::Add("Pop");
  Seconds(0.6f);  // the default 0.283 s, after the load and the four frames
  EXPECT_TRUE(Saw("Pop:OnShown"));
  EXPECT_FLOAT_EQ(Panel("Pop")->GetAnchoredPosition().x, 0);
  Manager::Close();
  Seconds(0.6f);
  EXPECT_TRUE(Saw("Pop:OnHidden"));
  EXPECT_EQ(Manager::stackCount(), 1);
}

TEST_F(SceneLegacyAnimationTest, ADurationOfZeroKeepsTheClipsOwnSpeeds) {
  AddClipScreen("Pop", std::vector<std::string>{kShow, kHide});
  OpenPop(0);
  ClipAnimation* player = Anim("Pop")->GetAnimation();
  EXPECT_EQ(player->GetState("Show")->speed, 1);
  EXPECT_EQ(player->GetState("Hide")->speed, 1);
  Seconds(0.8f);  // the 1 s show clip is still running
  EXPECT_FALSE(Saw("Pop:OnShown"));
  Seconds(0.4f);
  EXPECT_TRUE(Saw("Pop:OnShown"));
  Manager::Close();
  Seconds(0.4f);  // the 0.5 s hide clip is not done yet
  EXPECT_FALSE(Saw("Pop:OnHidden"));
  Seconds(0.3f);
  EXPECT_TRUE(Saw("Pop:OnHidden"));
}

TEST_F(SceneLegacyAnimationTest, AMissingPlayerOrClipWarnsOnceAndEndsAtOnce) {
  struct Case {
    const char* what;
    std::optional<std::vector<std::string>> clips;
    const char* warning;
  };
  const Case cases[] = {
      {"no clip player", std::nullopt, "no ClipAnimation to play 'Show'"},
      {"no clips", std::vector<std::string>{}, "finds no clip 'Show'"},
      {"no hide clip", std::vector<std::string>{kShow}, "finds no clip 'Hide'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddClipScreen("Pop", c.clips);
    AddScreen("Main");
    StartOn("Main");
    journal.clear();
    LogCapture log;
    Manager::Add("Pop");
    Seconds(1.2f);
    EXPECT_TRUE(Saw("Pop:OnShown"));
    Manager::Close();
    Seconds(0.2f);  // four frames and no run: the hide ends at once
    EXPECT_TRUE(Saw("Pop:OnHidden"));
    EXPECT_TRUE(Saw("Main:OnReFocus"));
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_TRUE(log.Contains(c.warning));
    // Once per missing clip, however often it is asked for.
    EXPECT_EQ(log.Count(c.warning), 1);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
  }
}

}  // namespace
