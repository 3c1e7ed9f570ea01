// Fitting camera and canvas to the screen: the classification table, and what the component
// changes on the first and on a later creation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/check_resolution.h"
#include "data/data_module.h"
#include "data/data_param.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"
#include "support/test_support.h"

using game::CheckResolution;
using game::DataParam;
using Class = CheckResolution::ScreenClass;

namespace {

// One row per screen: the pixels give the ratio, and the other three fields are what Classify must
// return for it.
struct ScreenCase {
  int width;
  int height;
  Class screenClass;
  float orthoSize;
  float balance;
};

// The screens the game is tuned for, plus the boundaries between their classes.
constexpr ScreenCase kScreens[] = {
    {1536, 2048, Class::Tablet, 6.4f, 1.0f},        // 0.75
    {1200, 2000, Class::SmallPhone, 6.4f, 0.5f},    // 0.6 exactly
    {1080, 1920, Class::HdPhone, 6.4f, 0.5f},       // 0.5625
    {1080, 2160, Class::Other, 6.4f, 0.5f},         // 0.5 exactly: not the tall class
    {1080, 2340, Class::TallPhone, 7.4f, 0.5f},     // 0.4615
    {1080, 2400, Class::TallPhone, 7.4f, 0.5f},     // 0.45
    {1080, 2550, Class::TallestPhone, 8.4f, 0.5f},  // 36/85 in single precision
    {1080, 2560, Class::TallestPhone, 8.4f, 0.5f},  // 0.4219
    {2048, 1536, Class::Tablet, 6.4f, 1.0f},        // landscape
    {601, 1000, Class::Tablet, 6.4f, 1.0f},         // just above 0.6
    {599, 1000, Class::HdPhone, 6.4f, 0.5f},        // just below 0.6
    {501, 1000, Class::HdPhone, 6.4f, 0.5f},        // just above 0.5
    {499, 1000, Class::TallPhone, 7.4f, 0.5f},      // just below 0.5
    {360, 850, Class::TallestPhone, 8.4f, 0.5f},    // 36/85 again, other pixels
    {1000, 1000, Class::Tablet, 6.4f, 1.0f},        // square
};

// SmallPhone is met by the ratio 0.6 itself: 0.601 is already Tablet and 0.599 HdPhone. A changed
// comparison at that border therefore breaks one of these three rows.
TEST(CheckResolutionClassifyTest, EachScreenGetsTheCameraSizeAndBalanceOfItsClass) {
  for (const ScreenCase& c : kScreens) {
    // Width over height, divided in float as the thresholds are. 1080/2550 and 360/850 both reduce
    // to 36/85 and round to the same float, so they must land in the same class.
    const float ratio = static_cast<float>(c.width) / static_cast<float>(c.height);
    const CheckResolution::Fit fit = CheckResolution::Classify(ratio);
    EXPECT_EQ(fit.screenClass, c.screenClass) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(fit.orthoSize, c.orthoSize) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(fit.matchWidthOrHeight, c.balance) << c.width << "x" << c.height;
  }
}

// Pins the border between two neighbouring floats: the threshold itself belongs to TallestPhone,
// the next float above it to TallPhone.
TEST(CheckResolutionClassifyTest, TheTallestThresholdIsThirtySixEightyFifthsInSinglePrecision) {
  // EXPECT_EQ on purpose: EXPECT_FLOAT_EQ accepts values a few steps apart and would let the
  // threshold drift off 36/85 unnoticed.
  EXPECT_EQ(CheckResolution::kTallestRatio, 36.0f / 85.0f);
  const float justAbove = std::nextafter(CheckResolution::kTallestRatio, 1.0f);
  EXPECT_EQ(CheckResolution::Classify(justAbove).screenClass, Class::TallPhone);
  EXPECT_EQ(CheckResolution::Classify(CheckResolution::kTallestRatio).screenClass, Class::TallestPhone);
}

class CheckResolutionTest : public testing_support::EngineTest {
 protected:
  // Both pointers are null when the prefab text did not parse, so tests assert on check before
  // they touch scaler.
  struct Built {
    CheckResolution* check;
    platform::CanvasScaler* scaler;
  };

  // The prefab text names its components by type, so both names have to be in the registry before
  // CreateCheck instantiates anything.
  CheckResolutionTest() {
    game::RegisterDataComponents(engine().GetRegistry());
    engine().GetRegistry().Add<platform::CanvasScaler>("CanvasScaler");
  }

  // Must run before CreateCheck when the check is to size this camera, because the sizing happens
  // while the component is being created.
  platform::Camera* CreateMainCamera() {
    platform::GameObject* go = platform::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    return go->AddComponent<platform::Camera>();
  }
  // A CheckResolution wired to its canvas the way a scene file does it.
  Built CreateCheck(const std::string& name, float startingBalance = 0.0f) {
    // "#canvas" points at the child whose id is "canvas", which links the check to that child's
    // scaler. The name goes in unescaped, so it may hold no quotes or backslashes; a balance of
    // 0.25f is written as 0.250000.
    const std::string text = R"({"name": ")" + name + R"(",
      "components": [{"type": "CheckResolution", "canvasScaler": "#canvas"}],
      "children": [{"id": "canvas", "name": "Canvas",
                    "components": [{"type": "CanvasScaler", "matchWidthOrHeight": )" +
                             std::to_string(startingBalance) + "}]}]}";
    std::string error;
    auto prefab = platform::JsonPrefab::FromText(text, name + ".json", &error);
    EXPECT_TRUE(prefab) << error;
    // EXPECT_TRUE only records the failure, so this return keeps a null prefab from being
    // dereferenced.
    if (!prefab) return {nullptr, nullptr};
    platform::GameObject* root = prefab->Instantiate();
    return {root->GetComponent<CheckResolution>(), root->GetComponentInChildren<platform::CanvasScaler>()};
  }
};

// 1080/2400 is 0.45, a TallPhone, hence 7.4 and 0.5 throughout. The screen size is set first
// because the check classifies on creation; no other call is made here.
TEST_F(CheckResolutionTest, TheFirstCheckSizesTheCameraSetsTheCanvasAndPublishesTheExtents) {
  platform::Screen::SetSize(1080, 2400);
  platform::Camera* camera = CreateMainCamera();
  const auto [check, scaler] = CreateCheck("CheckResolution");
  ASSERT_NE(check, nullptr);

  EXPECT_EQ(CheckResolution::instance.get(), check);
  EXPECT_FALSE(CheckResolution::checkBegin);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 7.4f);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
  EXPECT_FLOAT_EQ(DataParam::camHeight, 7.4f);
  // The width extent is the height extent times the aspect: 7.4 * 0.45 = 3.33.
  EXPECT_FLOAT_EQ(DataParam::camWidth, 7.4f * camera->GetAspect());
  EXPECT_EQ(check->GetGameObject()->GetScene().GetName(), "DontDestroyOnLoad");
}

// The two screens fall into classes that differ in both size and balance: 0.75 gives 6.4 and 1.0,
// 0.4219 gives 8.4 and 0.5. Any value taken from the wrong check therefore shows.
TEST_F(CheckResolutionTest, ALaterCheckSetsItsOwnCanvasButKeepsTheInstanceAndTheExtents) {
  platform::Screen::SetSize(1536, 2048);
  CreateMainCamera();
  const Built first = CreateCheck("First");
  ASSERT_NE(first.check, nullptr);
  EXPECT_FLOAT_EQ(first.scaler->matchWidthOrHeight, 1.0f);
  const float camWidth = DataParam::camWidth;

  platform::Screen::SetSize(1080, 2560);
  // No class has a balance of 0.25, so reading 0.5 afterwards proves that the second check wrote
  // to its own canvas.
  const auto [second, secondScaler] = CreateCheck("Second", 0.25f);
  ASSERT_NE(second, nullptr);

  EXPECT_EQ(CheckResolution::instance.get(), first.check);
  EXPECT_FLOAT_EQ(first.scaler->matchWidthOrHeight, 1.0f);
  EXPECT_FLOAT_EQ(secondScaler->matchWidthOrHeight, 0.5f);
  // The later check does classify the new screen for itself; it just does not publish, so
  // DataParam stays at the first check's 6.4.
  EXPECT_FLOAT_EQ(second->GetOrthoSize(), 8.4f);
  EXPECT_FLOAT_EQ(DataParam::camHeight, 6.4f);
  EXPECT_FLOAT_EQ(DataParam::camWidth, camWidth);
}

TEST_F(CheckResolutionTest, EachNewScreensCameraGetsTheSizeThroughTheInstance) {
  platform::Screen::SetSize(1080, 2340);
  platform::Camera* logoCamera = CreateMainCamera();
  CreateCheck("CheckResolution");
  // Takes the old camera out of play, so that the one created next is the main camera the instance
  // finds.
  logoCamera->GetGameObject()->SetActive(false);

  platform::Camera* menuCamera = CreateMainCamera();
  // Creating a camera does not size it: it keeps its initial 5.0 until the instance is asked to
  // fit it.
  EXPECT_FLOAT_EQ(menuCamera->orthographicSize, 5.0f);
  CheckResolution::instance->SetOrthoSizeForMultiDevice();
  EXPECT_FLOAT_EQ(menuCamera->orthographicSize, 7.4f);
}

TEST_F(CheckResolutionTest, EachNewScreensCanvasesGetTheBalanceOfTheRunsClassification) {
  platform::Screen::SetSize(1536, 2048);
  platform::Camera* logoCamera = CreateMainCamera();
  CreateCheck("CheckResolution");
  logoCamera->GetGameObject()->SetActive(false);

  // A new screen: its camera and two canvases, one scaling with the screen and one at a fixed
  // pixel size, which has no balance to take.
  CreateMainCamera();
  auto* screenCanvas = platform::GameObject::Create("Canvas")->AddComponent<platform::CanvasScaler>();
  // Starts away from the Tablet balance of 1.0 (1536/2048 is 0.75), so the change can be seen.
  screenCanvas->matchWidthOrHeight = 0.5f;
  auto* fixedCanvas = platform::GameObject::Create("Fixed")->AddComponent<platform::CanvasScaler>();
  fixedCanvas->uiScaleMode = platform::CanvasScaler::ScaleMode::ConstantPixelSize;
  fixedCanvas->matchWidthOrHeight = 0.25f;
  // One call fits the camera and the canvases alike; the scale mode decides which canvases are
  // written to.
  CheckResolution::instance->SetOrthoSizeForMultiDevice();
  EXPECT_FLOAT_EQ(screenCanvas->matchWidthOrHeight, 1.0f);
  EXPECT_FLOAT_EQ(fixedCanvas->matchWidthOrHeight, 0.25f);
  EXPECT_FLOAT_EQ(CheckResolution::instance->GetCanvasBalance(), 1.0f);
}

TEST_F(CheckResolutionTest, WithoutCameraOrScalerItStillClassifiesAndPublishes) {
  platform::Screen::SetSize(1200, 2000);
  // The capture has to exist before the component is added, since both messages are logged during
  // creation.
  platform::LogCapture log;
  auto* check = platform::GameObject::Create("CheckResolution")->AddComponent<CheckResolution>();
  EXPECT_TRUE(log.Contains("no canvas scaler"));
  EXPECT_TRUE(log.Contains("no main camera"));
  EXPECT_FLOAT_EQ(check->GetOrthoSize(), 6.4f);
  EXPECT_FLOAT_EQ(DataParam::camHeight, 6.4f);
  // With no camera to ask for its aspect, the width still follows the screen's ratio: 1200/2000 =
  // 0.6, giving 3.84.
  EXPECT_FLOAT_EQ(DataParam::camWidth, 6.4f * 0.6f);
}

}  // namespace
