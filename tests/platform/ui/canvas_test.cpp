// Canvases: the root rectangle follows the screen through the canvas scaler, canvas units map
// to screen pixels (overlay and camera canvases), and layers order by kind, camera and
// sorting order, nested canvases included.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/ui_geometry.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::UiTest;

namespace {

// Builds small canvases, lets frames update their layout, and compares rectangles in canvas units
// with their bounds in screen pixels. A scaler or a camera sets the ratio between the two, so most
// expected numbers follow from the screen size and that ratio. The later tests check which
// canvases form separate layers, in what order, and what each one draws. Screen size, scaler and
// render mode settings are followed by a frame before the sizes are read.
class CanvasTest : public UiTest {};

// The expected size is in canvas units, while width and height are screen pixels.
struct ScreenCase {
  int width, height;
  float match;
  Vector2 canvasSize;
};

// For 1536 x 2048 with match 1, the scale is 2048 / 1920 = 1.0667 and the width 1536 / 1.0667 =
// 1440. With match 0.5 the height is the root of 2073600 / 0.75, which is 1662.77, and the width
// is 0.75 of that, 1247.08.
TEST_F(CanvasTest, ScalerSizesTheCanvasForEachScreenClass) {
  // The reference is 1080 x 1920. Matching the height keeps 1920 units up the screen; half-way
  // keeps the reference area (2073600 square units) at the screen's own aspect.
  const ScreenCase cases[] = {
      {1536, 2048, 1, {1440, 1920}},    {1536, 2048, 0.5f, {1247.08f, 1662.77f}},
      {1200, 2000, 1, {1152, 1920}},    {1200, 2000, 0.5f, {1115.42f, 1859.03f}},
      {1080, 1920, 1, {1080, 1920}},    {1080, 1920, 0.5f, {1080, 1920}},
      {1080, 2160, 1, {960, 1920}},     {1080, 2160, 0.5f, {1018.23f, 2036.47f}},
      {1080, 2340, 1, {886.15f, 1920}}, {1080, 2340, 0.5f, {978.29f, 2119.62f}},
      {1080, 2400, 1, {864, 1920}},     {1080, 2400, 0.5f, {965.98f, 2146.63f}},
      {1080, 2550, 1, {813.18f, 1920}}, {1080, 2550, 0.5f, {937.14f, 2212.69f}},
      {1080, 2560, 1, {810, 1920}},     {1080, 2560, 0.5f, {935.31f, 2217.03f}},
  };
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  RectTransform* root = canvas->GetRectTransform();
  // A full-screen child must follow the root.
  RectTransform* panel = MakeRect("Panel", root, {0, 0, 0, 0});
  // With the upper anchor in the far corner and no size of its own, the panel stretches over the
  // root.
  panel->SetAnchorMax({1, 1});
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    Screen::SetSize(c.width, c.height);
    scaler->matchWidthOrHeight = c.match;
    // The new screen size and match reach the root during the frame, so both are set before it.
    Frame();
    const Vector2 size = root->GetSize();
    EXPECT_NEAR(size.x, c.canvasSize.x, 0.02f);
    EXPECT_NEAR(size.y, c.canvasSize.y, 0.02f);
    EXPECT_NEAR(size.x / size.y, static_cast<float>(c.width) / static_cast<float>(c.height), 1e-4f);
    // The scale factor is pixels per canvas unit, for example 1536 / 1440 = 1.0667.
    EXPECT_NEAR(canvas->GetScaleFactor(), static_cast<float>(c.width) / size.x, 1e-4f);
    // The whole canvas still covers exactly the screen.
    const Rect screen = ScreenBoundsOf(*panel, *canvas);
    EXPECT_NEAR(screen.x, 0, 0.05f);
    EXPECT_NEAR(screen.y, 0, 0.05f);
    EXPECT_NEAR(screen.width, static_cast<float>(c.width), 0.05f);
    EXPECT_NEAR(screen.height, static_cast<float>(c.height), 0.05f);
  }
}

TEST_F(CanvasTest, OverlayCanvasMapsUnitsToPixelsFromTheBottomLeft) {
  // Twice the reference in both directions, so the scale is 2 whatever the match value.
  Screen::SetSize(2160, 3840);
  Canvas* canvas = MakeCanvas();
  canvas->GetGameObject()->AddComponent<CanvasScaler>();  // scale 2 on this screen
  Frame();
  Image* image = MakeImage("Image", canvas->GetTransform(), {100, 200, 50, 40});
  const Rect r = ScreenBoundsOf(*image->GetRectTransform(), *canvas);
  EXPECT_EQ(r, Rect(200, 400, 100, 80));
  // One pixel inside the left edge at 200, then one pixel outside it.
  EXPECT_TRUE(RectangleContainsScreenPoint(*image->GetRectTransform(), {201, 401}));
  EXPECT_FALSE(RectangleContainsScreenPoint(*image->GetRectTransform(), {199, 401}));
  Vector2 local;
  ASSERT_TRUE(ScreenPointToLocalPoint(*image->GetRectTransform(), {250, 440}, local));
  // Pixel (250, 440) lies (50, 40) from the lower-left corner; divided by the scale of 2, that is
  // (25, 20) in local units.
  EXPECT_NEAR(local.x, 25, 1e-3f);
  EXPECT_NEAR(local.y, 20, 1e-3f);
}

TEST_F(CanvasTest, CameraCanvasFillsItsCameraViewInWorldUnits) {
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  // The camera stands off the origin, so a canvas that ignored its position would fail the corner
  // checks.
  camObject->GetTransform()->SetPosition({3, -2, -10});
  auto* camera = camObject->AddComponent<Camera>();
  // This is half the height of the view, so the full height is 12.8; the width follows from the
  // screen, 12.8 * 1080 / 1920 = 7.2.
  camera->orthographicSize = 6.4f;

  Canvas* canvas = MakeCanvas();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  Frame();
  EXPECT_FALSE(canvas->IsOverlay());
  EXPECT_EQ(canvas->GetRenderCamera(), camera);
  // The size stays in pixels, as there is no scaler; fitting the view makes one canvas unit 12.8 /
  // 1920 world units.
  EXPECT_EQ(canvas->GetRectTransform()->GetSize(), Vector2(1080, 1920));

  // A 10-unit square in the top-right corner of the canvas.
  RectTransform* corner = MakeRect("Corner", canvas->GetTransform(), {0, 0, 10, 10});
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  // The pivot sits in the same corner as the anchors, so the square grows inwards from the corner
  // of the canvas.
  corner->SetPivot({1, 1});
  Vector3 world[4];
  corner->GetWorldCorners(world);
  // The view is 12.8 units high and 7.2 wide, centred on the camera.
  EXPECT_NEAR(world[2].x, 3 + 3.6f, 1e-4f);
  EXPECT_NEAR(world[2].y, -2 + 6.4f, 1e-4f);
  const Rect screen = ScreenBoundsOf(*corner, *canvas);
  EXPECT_NEAR(screen.xMax(), 1080, 1e-2f);
  EXPECT_NEAR(screen.yMax(), 1920, 1e-2f);
  EXPECT_NEAR(screen.width, 10, 1e-2f);
  EXPECT_TRUE(RectangleContainsScreenPoint(*corner, {1075, 1915}));

  // Game code that places an element by world position sees it land under that point.
  corner->SetPosition({3, -2, 0});
  // The camera's centre is pixel (540, 960). The pivot is the square's top-right corner, so the
  // square covers 530 to 540 by 950 to 960.
  EXPECT_TRUE(RectangleContainsScreenPoint(*corner, {538, 958}));
}

TEST_F(CanvasTest, CameraCanvasWithoutACameraDrawsAsAnOverlay) {
  Canvas* canvas = MakeCanvas();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  Frame();
  // No worldCamera was given, so the canvas falls back to overlay placement, one unit to a pixel
  // on this screen.
  EXPECT_TRUE(canvas->IsOverlay());
  EXPECT_EQ(canvas->GetRenderCamera(), nullptr);
  Image* image = MakeImage("Image", canvas->GetTransform(), {10, 20, 30, 40});
  EXPECT_EQ(ScreenBoundsOf(*image->GetRectTransform(), *canvas), Rect(10, 20, 30, 40));
}

TEST_F(CanvasTest, WorldSpaceCanvasIsPlacedByItsTransformAndSeenThroughTheMainCamera) {
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->AddComponent<Camera>()->orthographicSize = 9.6f;  // 100 pixels per unit on 1920
  Canvas* canvas = MakeCanvas();
  canvas->renderMode = Canvas::RenderMode::WorldSpace;
  RectTransform* root = canvas->GetRectTransform();
  root->SetSizeDelta({400, 200});
  // 400 units at 0.01 are 4 world units, which the camera shows as 400 pixels.
  root->SetLocalScale({0.01f, 0.01f, 1});
  root->SetLocalPosition({1, 2, 0});
  Frame();
  EXPECT_EQ(root->GetSize(), Vector2(400, 200));  // not sized to the screen
  EXPECT_EQ(canvas->GetScaleFactor(), 1);
  const Rect screen = ScreenBoundsOf(*root, *canvas);
  // The canvas centre is at world (1, 2), which is 100 and 200 pixels from the screen centre (540,
  // 960).
  EXPECT_NEAR(screen.center().x, 540 + 100, 1e-2f);
  EXPECT_NEAR(screen.center().y, 960 + 200, 1e-2f);
  EXPECT_NEAR(screen.width, 400, 1e-2f);
  EXPECT_TRUE(RectangleContainsScreenPoint(*root, {640, 1160}));
}

TEST_F(CanvasTest, LayersOrderOverlaysFirstThenByCameraDepthAndSortingOrder) {
  GameObject* camObject = GameObject::Create("Camera");
  auto* camera = camObject->AddComponent<Camera>();
  Canvas* low = MakeCanvas("Low", 0);
  Canvas* high = MakeCanvas("High", 5);
  Canvas* cameraCanvas = MakeCanvas("CameraCanvas", 100);
  cameraCanvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  cameraCanvas->worldCamera = camera;
  Canvas* tie = MakeCanvas("LaterTie", 0);
  // Overlays come before the camera canvas even though its sorting order is 100. At equal order
  // the canvas made later is on top, so tie precedes low.
  EXPECT_EQ(Canvas::LayersTopFirst(), (std::vector<Canvas*>{high, tie, low, cameraCanvas}));

  // A nested canvas is part of its parent unless it overrides the sorting.
  GameObject* nestedObject = GameObject::CreateWith<RectTransform>("Nested", low->GetTransform());
  auto* nested = nestedObject->AddComponent<Canvas>();
  EXPECT_FALSE(nested->IsLayerRoot());
  EXPECT_EQ(nested->GetRootCanvas(), low);
  // Still the four root canvases: nested counts as part of low.
  EXPECT_EQ(Canvas::LayersTopFirst().size(), 4u);
  nested->overrideSorting = true;
  nested->sortingOrder = 9;
  // Order 9 puts nested above high at 5, although its parent low has 0.
  EXPECT_EQ(Canvas::LayersTopFirst().front(), nested);

  // Switched-off cameras and canvases drop out.
  camera->SetEnabled(false);
  high->SetEnabled(false);
  // The camera canvas leaves the list when its camera is switched off; it does not turn into an
  // overlay as a canvas without a camera does.
  EXPECT_EQ(Canvas::LayersTopFirst(), (std::vector<Canvas*>{nested, tie, low}));
}

TEST_F(CanvasTest, NestedCanvasWithItsOwnSortingDrawsInItsOwnLayer) {
  Canvas* root = MakeCanvas();
  MakeImage("Back", root->GetTransform(), {0, 0, 100, 100});
  RectTransform* holder = MakeRect("Holder", root->GetTransform(), {0, 0, 100, 100});
  auto* nested = holder->GetGameObject()->AddComponent<Canvas>();
  MakeImage("Front", holder, {10, 10, 20, 20});

  // Without an override, the root draws its own image and the nested one in a single list.
  EXPECT_EQ(Draw(*root).Commands().size(), 2u);
  nested->overrideSorting = true;
  const DrawList rootList = Draw(*root);
  const DrawList nestedList = Draw(*nested);
  // One command in each list shows that the nested image moved and is not drawn twice. ASSERT
  // protects the indexing below.
  ASSERT_EQ(rootList.Commands().size(), 1u);
  ASSERT_EQ(nestedList.Commands().size(), 1u);
  // The nested layer keeps its place on the screen.
  EXPECT_EQ(nestedList.Commands()[0].vertices[0].position, Vector2(10, 10));
}

TEST_F(CanvasTest, ACanvasOnAPlainTransformReportsAndDrawsNothing) {
  // Opened before the component is added, because the message is logged while adding it.
  LogCapture log;
  GameObject* go = GameObject::Create("NoRect");
  auto* canvas = go->AddComponent<Canvas>();
  EXPECT_TRUE(log.Contains("Canvas on 'NoRect' needs a RectTransform"));
  // The component still exists and can be asked, but it is not a visible layer and its draw list
  // stays empty.
  EXPECT_FALSE(canvas->IsLayerVisible());
  EXPECT_TRUE(Draw(*canvas).Commands().empty());
}

}  // namespace
