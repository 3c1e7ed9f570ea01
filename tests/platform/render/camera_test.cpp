// Orthographic camera conversions between world, viewport and screen points (screen pixels
// with the origin bottom-left), on the full screen and in a partial viewport.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Compares points component by component, with `what` naming the failing case. The tests below
// share one tagged camera at (2, 3, -10) and convert points through it, on the full screen, in a
// partial viewport and after a change of screen size. Expected numbers follow from the view height
// of ten units divided over the viewport's pixel height, with z carrying the distance in front of
// the camera.
void ExpectNear(const Vector3& expected, const Vector3& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-3f) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-3f) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-3f) << what;
}

class CameraTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform()->SetPosition({2, 3, -10});
    camera = go->AddComponent<Camera>();
    // Half the view's height, so ten units are visible from bottom to top.
    camera->orthographicSize = 5;
  }
  Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldPointsMapToScreenPixelsFromTheBottomLeft) {
  // 1080 x 1920: ten world units tall, 5.625 wide, centred on (2, 3).
  struct Case {
    const char* what;
    Vector3 world;
    Vector3 screen;
  };
  // 1920 pixels over 10 units make 192 pixels per unit. World (3, 4, 5) lies one unit right and up
  // of the centre and 5 + 10 = 15 in front of the camera. Each row is checked in both directions.
  const Case cases[] = {
      {"centre", {2, 3, 0}, {540, 960, 10}},
      {"top right corner", {2 + 2.8125f, 8, 0}, {1080, 1920, 10}},
      {"bottom left corner", {2 - 2.8125f, -2, 0}, {0, 0, 10}},
      {"one unit up and right", {3, 4, 5}, {540 + 192, 960 + 192, 15}},
      {"outside the view", {-10, 20, -10}, {540 - 12 * 192, 960 + 17 * 192, 0}},
  };
  for (const Case& c : cases) {
    ExpectNear(c.screen, camera->WorldToScreenPoint(c.world), c.what);
    ExpectNear(c.world, camera->ScreenToWorldPoint(c.screen), c.what);
  }
  EXPECT_NEAR(camera->GetWorldUnitsPerPixel(), 10.0f / 1920.0f, 1e-7f);
  EXPECT_NEAR(camera->GetAspect(), 1080.0f / 1920.0f, 1e-6f);
  EXPECT_NEAR(camera->GetHalfWidth(), 2.8125f, 1e-5f);
}

TEST_F(CameraTest, APartialViewportUsesItsOwnRectangle) {
  camera->viewport = {0.5f, 0, 0.5f, 0.5f};  // the bottom-right quarter: 540 x 960
  const Rect r = camera->GetPixelRect();
  EXPECT_EQ(r, Rect(540, 0, 540, 960));
  ExpectNear({810, 480, 10}, camera->WorldToScreenPoint({2, 3, 0}), "centre of the quarter");
  // The quarter keeps the full screen's 9:16 shape, so its half width is still 2.8125 units.
  ExpectNear({1, 1, 10}, camera->WorldToViewportPoint({2 + 2.8125f, 8, 0}), "viewport top right");
  // (675 - 540) / 540 = 0.25 and 480 / 960 = 0.5.
  ExpectNear({0.25f, 0.5f, 0}, camera->ScreenToViewportPoint({675, 480, 0}), "screen to viewport");
  ExpectNear({540 + 135, 480, 3}, camera->ViewportToScreenPoint({0.25f, 0.5f, 3}), "viewport to screen");
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTagged) {
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::GetMain(), camera);
  EXPECT_EQ(Camera::GetAllCameras().size(), 2u);
  camera->SetEnabled(false);
  // The other camera is enabled but untagged, so it does not step in.
  EXPECT_EQ(Camera::GetMain(), nullptr);
  EXPECT_EQ(Camera::GetAllCameras().size(), 1u);
}

TEST_F(CameraTest, TheViewFollowsTheScreenSize) {
  Screen::SetSize(1080, 2400);
  EXPECT_NEAR(camera->GetWorldUnitsPerPixel(), 10.0f / 2400.0f, 1e-7f);
  // Height stays at ten units and width follows the aspect: 5 * 1080 / 2400 = 2.25 units to each
  // side.
  ExpectNear({1080, 2400, 10}, camera->WorldToScreenPoint({2 + 5 * 1080.0f / 2400.0f, 8, 0}), "tall screen corner");
}

}  // namespace
