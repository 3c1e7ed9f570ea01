// The figure component: built from data, advanced in scaled game time, events reaching
// listeners through the frame loop, and its parts drawn where its bones put them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_module.h"
#include "rig_fixture.h"
#include "support/test_support.h"

using namespace platform;
using skeleton_testing::LoadRig;

namespace {

// A prefab that builds its figure from the sample skeleton. It does not say whether the animation
// loops, so the component's default decides.
constexpr const char* kLamp = R"({
  "name": "Lamp",
  "position": [2, 1],
  "components": [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/Sample/Sample",
                  "animationName": "Normal_Loop", "sortingOrder": 3, "defaultMix": 0.2}]
})";

class SkeletonAnimationTest : public testing_support::EngineTest {
 protected:
  // Prefab text names its components by type string, so the skeleton components must be registered
  // before a prefab using them is read.
  void SetUp() override { RegisterSkeletonComponents(engine().GetRegistry()); }

  // ASSERT macros need a function returning void, so a failed load is recorded with EXPECT and
  // returned as null. Callers check the pointer before using it.
  SkeletonAnimation* Instantiate(const char* json) {
    std::string error;
    auto prefab = JsonPrefab::FromText(json, "Lamp.json", &error);
    EXPECT_TRUE(prefab) << error;
    if (!prefab) return nullptr;
    return prefab->Instantiate()->GetComponent<SkeletonAnimation>();
  }
  /// A figure playing the small test rig at the origin.
  SkeletonAnimation* MakeFigure() {
    // No animation is set here, so the figure stays in its setup pose until a test starts one.
    auto* figure = GameObject::Create("Figure")->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonData(LoadRig(engine().GetResources()));
    return figure;
  }
  /// An orthographic camera 5 units tall each way on the 1080 x 1920 screen: 192 px a unit.
  Camera* MakeCamera() {
    GameObject* go = GameObject::Create("Camera");
    go->GetTransform()->SetPosition({0, 0, -10});
    return go->AddComponent<Camera>();
  }
};

TEST_F(SkeletonAnimationTest, DataBuildsTheFigureAndStartsItsAnimation) {
  SkeletonAnimation* lamp = Instantiate(kLamp);
  ASSERT_TRUE(lamp);
  EXPECT_EQ(lamp->sortingOrder, 3);
  ASSERT_TRUE(lamp->GetSkeleton().GetData());
  EXPECT_TRUE(lamp->GetSkeleton().FindBone("head"));
  TrackEntry* idle = lamp->GetAnimationState().GetCurrent(0);
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->GetAnimation().name, "Normal_Loop");
  EXPECT_TRUE(idle->GetLoop());
  EXPECT_FLOAT_EQ(lamp->GetAnimationState().defaultMix, 0.2f);
}

// The lamp's idle loop says "on" at 0.5 s and "off" at 1.5 s of every 2 s loop.
TEST_F(SkeletonAnimationTest, EventsReachListenersAsGameTimePasses) {
  SkeletonAnimation* lamp = Instantiate(kLamp);
  ASSERT_TRUE(lamp);
  bool lit = false;
  int switches = 0;
  lamp->GetAnimationState().onEvent.Add([&](TrackEntry& e, const AnimationEvent& ev) {
    if (e.GetAnimation().name != "Normal_Loop") return;
    lit = ev.GetData().name == "on";
    ++switches;
  });
  const struct {
    float until;
    bool lit;
  } moments[] = {{0.4f, false}, {0.6f, true}, {1.4f, true}, {1.6f, false}, {2.4f, false}, {2.6f, true}, {3.6f, false}};
  for (const auto& m : moments) {
    // Each step is measured from the clock to an absolute moment, so rounding does not build up
    // from one entry to the next.
    engine().StepSeconds(m.until - Time::GetUnscaledTime());
    EXPECT_EQ(lit, m.lit) << "at " << m.until << " s";
  }
  // By 3.6 seconds the lamp has gone on at 0.5 and 2.5 and off at 1.5 and 3.5. The count catches
  // repeated events that the lit flag alone would hide.
  EXPECT_EQ(switches, 4);
}

TEST_F(SkeletonAnimationTest, AdvancesInScaledTimeOnlyWhileLive) {
  SkeletonAnimation* lamp = Instantiate(kLamp);
  ASSERT_TRUE(lamp);
  lamp->timeScale = 2;
  Time::SetTimeScale(0.5f);
  // One real second times the global 0.5 times the figure's 2 gives exactly 1 on the track.
  // Leaving out either factor would give 2 or 0.5.
  engine().StepFrames(60, 1.0f / 60.0f);
  TrackEntry* idle = lamp->GetAnimationState().GetCurrent(0);
  EXPECT_NEAR(idle->GetTrackTime(), 1.0, 1e-4);
  lamp->SetEnabled(false);
  engine().StepFrames(30, 1.0f / 60.0f);
  EXPECT_NEAR(idle->GetTrackTime(), 1.0, 1e-4);
  // The component is enabled again first, so that the inactive object is the only thing that can
  // stop the clock in the second half.
  lamp->SetEnabled(true);
  lamp->GetGameObject()->SetActive(false);
  engine().StepFrames(30, 1.0f / 60.0f);
  EXPECT_NEAR(idle->GetTrackTime(), 1.0, 1e-4);
}

TEST_F(SkeletonAnimationTest, IsARendererWhileEnabled) {
  SkeletonAnimation* figure = MakeFigure();
  // Reads the list anew at each call, so the same check works before and after disabling.
  auto listed = [figure] {
    const auto& all = Renderer::GetAll();
    return std::find(all.begin(), all.end(), figure) != all.end();
  };
  EXPECT_TRUE(listed());
  figure->SetEnabled(false);
  EXPECT_FALSE(listed());
}

TEST_F(SkeletonAnimationTest, DrawsEachPartWhereItsBonePutsItTintedBySlot) {
  SkeletonAnimation* figure = MakeFigure();
  Camera* camera = MakeCamera();
  DrawList list;
  // No frame has been stepped yet, so this also shows that a figure can be drawn in its setup pose
  // right after getting its data.
  figure->Draw(list, *camera);
  ASSERT_EQ(list.Commands().size(), 2u);
  // Slot "a": a 1 x 1 part on the arm at (1, 0), turned a quarter turn, so its bottom-left
  // corner lands at (1.5, -0.5) and its top-right at (0.5, 0.5).
  const DrawCommand& a = list.Commands()[0];
  ASSERT_EQ(a.vertices.size(), 4u);
  // The origin lands at the screen centre (540, 960), and y grows upwards: the corner at (1.5,
  // -0.5) is drawn at 540 + 288 = 828 and 960 - 96 = 864.
  EXPECT_NEAR(a.vertices[0].position.x, 540 + 1.5f * 192, 1e-2f);
  EXPECT_NEAR(a.vertices[0].position.y, 960 - 0.5f * 192, 1e-2f);
  EXPECT_NEAR(a.vertices[2].position.x, 540 + 0.5f * 192, 1e-2f);
  EXPECT_NEAR(a.vertices[2].position.y, 960 + 0.5f * 192, 1e-2f);
  EXPECT_EQ(a.vertices[0].color, Color::White());
  EXPECT_EQ(a.sprite, figure->GetSkeleton().FindSlot("a")->GetAttachment()->sprite);
  // Slot "b" is coloured #FF000080, and hexadecimal 80 is 128, hence the alpha of 128/255.
  EXPECT_EQ(list.Commands()[1].vertices[0].color, Color(1, 0, 0, 128.0f / 255.0f));

  // The object's transform carries the whole figure.
  figure->GetTransform()->SetPosition({1, 1, 0});
  figure->GetTransform()->SetLocalScale({2, 2, 1});
  list.Clear();
  figure->Draw(list, *camera);
  // The corner at (1.5, -0.5) is scaled by 2 to (3, -1) and then moved by (1, 1) to (4, 0).
  EXPECT_NEAR(list.Commands()[0].vertices[0].position.x, 540 + 4 * 192, 1e-2f);
  EXPECT_NEAR(list.Commands()[0].vertices[0].position.y, 960, 1e-2f);
}

TEST_F(SkeletonAnimationTest, DrawsInTheCurrentDrawOrderAndSkipsInvisibleSlots) {
  SkeletonAnimation* figure = MakeFigure();
  Camera* camera = MakeCamera();
  figure->GetAnimationState().SetAnimation(0, "Swap", false);
  // Setting the animation does not reorder the slots by itself. The frame step poses the skeleton,
  // and that puts "b" first.
  engine().StepFrames(1);
  DrawList list;
  figure->Draw(list, *camera);
  ASSERT_EQ(list.Commands().size(), 2u);
  EXPECT_EQ(list.Commands()[0].vertices[0].color, Color(1, 0, 0, 128.0f / 255.0f)) << "slot b first";

  // The two slots are hidden in different ways, "b" by zero alpha and "a" by losing its
  // attachment. Either must keep a slot out of the draw list.
  figure->GetSkeleton().FindSlot("b")->color.a = 0;
  figure->GetSkeleton().FindSlot("a")->SetAttachment("");
  list.Clear();
  figure->Draw(list, *camera);
  EXPECT_TRUE(list.Commands().empty());
}

TEST_F(SkeletonAnimationTest, FlipMirrorsTheFigureAndBonesAreFoundInTheScene) {
  SkeletonAnimation* figure = MakeFigure();
  figure->GetTransform()->SetPosition({3, 1, 0});
  engine().StepFrames(1);
  // The hand is at (1, 2) within the figure, and the object's position (3, 1) is added. Flipping
  // negates only the figure's own x, so the next result is 3 - 1 = 2.
  EXPECT_EQ(figure->GetBoneWorldPosition("hand"), Vector3(4, 3, 0));
  figure->flipX = true;
  engine().StepFrames(1);
  EXPECT_EQ(figure->GetBoneWorldPosition("hand"), Vector3(2, 3, 0));
  LogCapture log;
  // An unknown bone yields the object's own position, so callers still get a usable point, and the
  // log names both figure and bone.
  EXPECT_EQ(figure->GetBoneWorldPosition("tail"), Vector3(3, 1, 0));
  EXPECT_TRUE(log.Contains("'Figure' has no bone named 'tail'"));
}

// Switches the figure's animation from its own Update, which runs after the figure's.
class LateSwitcher : public Component {
 public:
  Ref<SkeletonAnimation> figure;
  void Update() override { figure->GetAnimationState().SetAnimation(0, "Wave", true); }
};

TEST_F(SkeletonAnimationTest, AnAnimationSetAfterTheFiguresUpdateShowsInTheSameFrame) {
  SkeletonAnimation* figure = MakeFigure();
  GameObject::Create("Script")->AddComponent<LateSwitcher>()->figure = figure;
  engine().StepFrames(1);
  // The setup 90 plus the key of 30 gives 120 after a single frame. This holds only if the
  // skeleton is posed after the components' Update calls; posing in the figure's own Update would
  // still show 90.
  EXPECT_FLOAT_EQ(figure->GetSkeleton().FindBone("arm")->rotation, 120);
}

TEST_F(SkeletonAnimationTest, BadDataIsReportedWithTheFileTheObjectAndTheName) {
  std::string error;
  // A skeleton that cannot be found makes reading the prefab fail, before any object exists. The
  // message must name both the prefab file and the missing skeleton.
  EXPECT_FALSE(JsonPrefab::FromText(
      R"({"name": "Lamp", "components": [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/Nope"}]})",
      "Lamp.json", &error));
  EXPECT_NE(error.find("Lamp.json"), std::string::npos) << error;
  EXPECT_NE(error.find("Skeletons/Nope"), std::string::npos) << error;

  LogCapture log;
  // An unknown animation name is milder: the object is still created, with nothing playing, and
  // the problem is only logged. The log shows the instance's name, which carries the suffix
  // "(Clone)".
  SkeletonAnimation* lamp = Instantiate(R"({"name": "Lamp", "components": [{"type": "SkeletonAnimation",
      "skeletonData": "Skeletons/Sample/Sample", "animationName": "Dance"}]})");
  ASSERT_TRUE(lamp);
  EXPECT_TRUE(log.Contains("'Lamp(Clone)' has no animation named 'Dance'")) << "the figure is named";
  EXPECT_EQ(lamp->GetAnimationState().GetCurrent(0), nullptr);
  engine().StepFrames(2);  // an idle figure in its setup pose is fine
  EXPECT_TRUE(lamp->GetSkeleton().FindBone("head"));
}

TEST_F(SkeletonAnimationTest, AFigureWithoutDataDrawsNothing) {
  auto* figure = GameObject::Create("Empty")->AddComponent<SkeletonAnimation>();
  Camera* camera = MakeCamera();
  // Frames are stepped as well, because updating and posing must also cope with a skeleton that
  // has no bones.
  engine().StepFrames(2);
  DrawList list;
  figure->Draw(list, *camera);
  EXPECT_TRUE(list.Commands().empty());
  EXPECT_EQ(figure->GetSkeleton().GetRootBone(), nullptr);
}

}  // namespace
