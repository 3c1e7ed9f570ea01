// The clip player: curves sampled at their ends, midpoints and between keys in each
// interpolation, times wrapped by each mode, poses applied to the object and its children by
// weight, states that move only when their owner steps them, and clip files read or refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/clip_animation.h"
#include "ui_test_support.h"

using namespace platform;

namespace {

std::shared_ptr<AnimationClip> Clip(const std::string& json, const std::string& name = "Clip") {
  std::string error;
  auto clip = AnimationClip::Parse(json, name, &error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// A panel with a child "Title": the panel's x runs 0 -> 100 over 1 s, the title's alpha 0 -> 1.
constexpr const char* kSlide = R"({"name": "Slide", "curves": [
  {"property": "position.x", "keys": [[0, 0], [1, 100]]},
  {"path": "Title", "property": "alpha", "keys": [[0, 0], [1, 1]]}]})";

class ClipAnimationTest : public ui_test::UiTest {
 protected:
  ClipAnimationTest() {
    GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", MakeCanvas()->GetTransform());
    title = GameObject::CreateWith<RectTransform>("Title", panel->GetTransform());
    player = panel->AddComponent<ClipAnimation>();
    rect = static_cast<RectTransform*>(panel->GetTransform());
  }
  float TitleAlpha() const { return title->GetComponent<CanvasGroup>()->alpha; }

  ClipAnimation* player = nullptr;
  RectTransform* rect = nullptr;
  GameObject* title = nullptr;
};

TEST(ClipCurveTest, EndsMidpointsAndEachInterpolation) {
  ClipCurve curve;
  curve.keys = {{0.5f, 10}, {1.5f, 30}, {2.5f, 20}};
  struct Case {
    ClipInterpolation interpolation;
    float time, value;
  };
  const Case cases[] = {
      // Held before the first key and after the last; exact on keys.
      {ClipInterpolation::Linear, 0, 10},
      {ClipInterpolation::Linear, 0.5f, 10},
      {ClipInterpolation::Linear, 1.5f, 30},
      {ClipInterpolation::Linear, 9, 20},
      {ClipInterpolation::Linear, 1.0f, 20},  // halfway between 10 and 30
      {ClipInterpolation::Linear, 1.75f, 27.5f},
      {ClipInterpolation::Smooth, 1.0f, 20},        // smooth is even about the midpoint
      {ClipInterpolation::Smooth, 0.75f, 13.125f},  // u = 1/4: 3u² - 2u³ = 0.15625
      {ClipInterpolation::Smooth, 2.5f, 20},
      {ClipInterpolation::Step, 1.49f, 10},
      {ClipInterpolation::Step, 1.5f, 30},
      {ClipInterpolation::Step, 2.4f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.interpolation) << " at " << c.time);
    curve.interpolation = c.interpolation;
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f);
  }
  ClipCurve single;
  single.keys = {{0.3f, 7}};
  EXPECT_EQ(single.Evaluate(0), 7);
  EXPECT_EQ(single.Evaluate(5), 7);
}

TEST(AnimationClipTest, WrapModesMapTimeIntoTheClip) {
  auto clip = Clip(R"({"length": 2, "curves": []})");
  struct Case {
    ClipWrapMode mode;
    float time, wrapped;
  };
  const Case cases[] = {
      {ClipWrapMode::Once, -1, 0},          {ClipWrapMode::Once, 1.25f, 1.25f},
      {ClipWrapMode::Once, 3, 2},           {ClipWrapMode::ClampForever, 7, 2},
      {ClipWrapMode::Loop, 2.5f, 0.5f},     {ClipWrapMode::Loop, 6.25f, 0.25f},
      {ClipWrapMode::Loop, -0.5f, 1.5f},    {ClipWrapMode::PingPong, 1.5f, 1.5f},
      {ClipWrapMode::PingPong, 2.5f, 1.5f}, {ClipWrapMode::PingPong, 3.75f, 0.25f},
      {ClipWrapMode::PingPong, 4.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.time);
    EXPECT_NEAR(clip->WrapTime(c.time, c.mode), c.wrapped, 1e-5f);
  }
  // A state's Default follows the clip's own mode.
  clip->wrapMode = ClipWrapMode::Loop;
  EXPECT_NEAR(clip->WrapTime(2.5f, ClipWrapMode::Default), 0.5f, 1e-5f);
  auto empty = Clip(R"({"length": 0})");
  EXPECT_EQ(empty->WrapTime(3, ClipWrapMode::Loop), 0);
}

TEST(AnimationClipTest, FilesAreReadWithTheirDefaults) {
  auto clip = Clip(R"({"curves": [
      {"path": "A/B", "property": "scale.y", "interpolation": "Step", "keys": [[0, 1], [0.75, 2]]},
      {"property": "angle", "keys": [[0.25, 0]]}]})",
                   "PopupShow");
  EXPECT_EQ(clip->name, "PopupShow");    // named after the file without a "name"
  EXPECT_FLOAT_EQ(clip->length, 0.75f);  // the last key's time
  EXPECT_EQ(clip->wrapMode, ClipWrapMode::Once);
  ASSERT_EQ(clip->curves.size(), 2u);
  EXPECT_EQ(clip->curves[0].path, "A/B");
  EXPECT_EQ(clip->curves[0].property, ClipProperty::ScaleY);
  EXPECT_EQ(clip->curves[0].interpolation, ClipInterpolation::Step);
  EXPECT_EQ(clip->curves[1].path, "");
  EXPECT_EQ(clip->curves[1].interpolation, ClipInterpolation::Linear);
  EXPECT_FLOAT_EQ(Clip(R"({"name": "Hide", "length": 2, "wrapMode": "PingPong"})")->length, 2);
}

TEST(AnimationClipTest, BadFilesAreRefusedSayingWhy) {
  struct Case {
    const char* json;
    const char* says;
  };
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"lenght": 1})", "no clip field 'lenght'"},
      {R"({"wrapMode": "Default"})", "wrapMode"},
      {R"({"length": -1})", "length"},
      {R"({"curves": [{"property": "colour", "keys": [[0, 1]]}]})", "property"},
      {R"({"curves": [{"property": "alpha", "keys": []}]})", "at least one"},
      {R"({"curves": [{"property": "alpha", "keys": [[0, 1, 2]]}]})", "[time, value]"},
      {R"({"curves": [{"property": "alpha", "keys": [[0.5, 1], [0.5, 2]]}]})", "rising time order"},
      {R"({"curves": [{"property": "alpha", "keys": [[-1, 1]]}]})", "before time 0"},
      {R"({"curves": [{"property": "alpha", "keys": [[0, 1e30]]}]})", "two numbers"},
      {R"({"curves": [{"property": "alpha", "keys": [[0, 1]], "ease": "In"}]})", "no curve field 'ease'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(AnimationClip::Parse(c.json, "Bad", &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(ClipAnimationTest, SampleAppliesThePoseToTheObjectAndItsChildren) {
  player->AddClip(Clip(kSlide));
  EXPECT_FLOAT_EQ(player->GetLength("Slide"), 1);
  EXPECT_EQ(player->GetLength("Missing"), 0);
  ASSERT_TRUE(player->Sample("Slide", 0.25f));
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 25);  // a RectTransform moves its anchored position
  EXPECT_FLOAT_EQ(TitleAlpha(), 0.25f);                // a group is added to the child for its alpha
  ASSERT_TRUE(player->Sample("Slide", 5));             // a clip played once holds its last frame
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 100);
  EXPECT_FLOAT_EQ(TitleAlpha(), 1);
  EXPECT_FALSE(player->Sample("Missing", 0));
}

TEST_F(ClipAnimationTest, LoopingClipsStartAgainWhenSampledPastTheirEnd) {
  auto clip = Clip(kSlide);
  clip->wrapMode = ClipWrapMode::Loop;
  player->AddClip(clip);
  player->Sample("Slide", 2.5f);
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 50);
  // A state can override the clip's mode.
  ClipState* state = player->GetState("Slide");
  ASSERT_NE(state, nullptr);
  state->wrapMode = ClipWrapMode::ClampForever;
  player->Play("Slide");
  state->time = 2.5f;
  player->Sample();
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 100);
}

TEST_F(ClipAnimationTest, StatesMoveOnlyWhenTheirOwnerSamplesThem) {
  player->AddClip(Clip(kSlide));
  ClipState* state = player->GetState("Slide");
  ASSERT_TRUE(player->Play("Slide"));
  EXPECT_TRUE(player->IsPlaying());
  for (int i = 0; i < 30; ++i) Frame();
  // Half a second of frames went by, but nothing steps a clip except its owner.
  EXPECT_EQ(state->time, 0);
  EXPECT_EQ(rect->GetAnchoredPosition().x, 0);
  state->SetNormalizedTime(0.5f);
  EXPECT_FLOAT_EQ(state->time, 0.5f);
  player->Sample();
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 50);
  // A stopped player keeps its pose and samples nothing.
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  state->time = 1;
  player->Sample();
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 50);
}

TEST_F(ClipAnimationTest, WeightAndBlendModeMixThePoseWithWhatIsThere) {
  player->AddClip(Clip(R"({"name": "Nudge", "curves": [{"property": "position.x", "keys": [[0, 10], [1, 30]]}]})"));
  ClipState* state = player->GetState("Nudge");
  player->Play("Nudge");
  rect->SetAnchoredPosition({100, 0});
  state->time = 1;
  state->weight = 0.25f;
  player->Sample();  // a quarter of the way from 100 toward 30
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 82.5f);
  rect->SetAnchoredPosition({100, 0});
  state->blendMode = ClipBlendMode::Additive;
  state->weight = 1;
  player->Sample();  // adds the change from the first frame: 30 - 10
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 120);
}

TEST_F(ClipAnimationTest, PlayEnablesOneClipAndRewindsIt) {
  player->AddClip(Clip(kSlide));
  player->AddClip(Clip(R"({"name": "Grow", "curves": [{"property": "scale.x", "keys": [[0, 0], [1, 2]]}]})"));
  EXPECT_EQ(player->GetClipCount(), 2);
  player->Play("Slide");
  player->GetState("Slide")->time = 0.5f;
  ASSERT_TRUE(player->Play("Grow"));
  EXPECT_FALSE(player->GetState("Slide")->enabled);
  EXPECT_TRUE(player->GetState("Grow")->enabled);
  EXPECT_FALSE(player->Play("Missing"));
  // A clip added again under its name replaces the clip and keeps the same state.
  ClipState* before = player->GetState("Grow");
  player->AddClip(Clip(R"({"name": "Grow", "curves": [{"property": "scale.x", "keys": [[0, 0], [4, 2]]}]})"));
  EXPECT_EQ(player->GetState("Grow"), before);
  EXPECT_FLOAT_EQ(before->GetLength(), 4);
  EXPECT_EQ(player->GetClipCount(), 2);
}

TEST_F(ClipAnimationTest, AMissingTargetIsSkippedWithOneWarning) {
  player->AddClip(Clip(R"({"name": "Lost", "curves": [
      {"path": "Nobody", "property": "alpha", "keys": [[0, 0]]},
      {"property": "position.y", "keys": [[0, 40]]}]})"));
  LogCapture log;
  player->Sample("Lost", 0);
  player->Sample("Lost", 0);
  EXPECT_EQ(log.Count("'Nobody'"), 1);
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 40);  // the other curves still apply
}

TEST_F(ClipAnimationTest, PrefabsNameTheirClipsByResourcePath) {
  std::string error;
  auto prefab = JsonPrefab::FromText(
      R"({"name": "Popup", "rect": {}, "components": [{"type": "ClipAnimation", "clips": ["Animations/DPopupShow", "Animations/DPopupHide"]}]})",
      "Panel/Popup.json", &error);
  ASSERT_TRUE(prefab) << error;
  auto* loaded = prefab->Instantiate()->GetComponent<ClipAnimation>();
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->GetState("Show"), nullptr);
  ASSERT_NE(loaded->GetState("Hide"), nullptr);
  EXPECT_GT(loaded->GetLength("Show"), 0);
}

}  // namespace
