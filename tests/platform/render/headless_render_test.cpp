// The whole drawing path without a display: renderers in a scene, the render system, the SDL
// software device, and a PNG screenshot whose pixels are checked at known places.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/png_file.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/pixel_ops.h"
#include "platform/render/render_system.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Renders small scenes into an offscreen device and checks pixels at places worked out by hand.
// HeadlessRenderTest goes through the engine: a camera and renderers are set up, Frame steps the
// engine once and reads the picture back. DeviceTrianglesTest skips the engine and hands draw
// lists straight to the device, to test blending, coverage and sampling. Colours are compared with
// a small tolerance by Near and Looks, and pixel rows count from the top while world and draw list
// y run upwards.
constexpr Color kBlue{0.2f, 0.4f, 0.8f, 1};
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kGreen{0.1f, 0.8f, 0.2f, 1};
// Matches the sprites' #FFD900: 0.85 * 255 = 216.75, against 217 for D9.
constexpr Color kYellow{1, 0.85f, 0, 1};

// Channels within 6/255 of each other.
bool Near(Color expected, Color actual) {
  const float tolerance = 6.0f / 255.0f;
  return std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
         std::abs(expected.b - actual.b) <= tolerance && std::abs(expected.a - actual.a) <= tolerance;
}

::testing::AssertionResult Looks(Color expected, Color actual) {
  // Gives an AssertionResult and not a bool, so a failed check prints both colours.
  if (Near(expected, actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
                                       << expected.a << ") got (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ", " << actual.a << ")";
}

std::shared_ptr<Sprite> SquareSprite(int size, const char* hex) {
  auto sprite = std::make_shared<Sprite>();
  sprite->format = Sprite::Format::Svg;
  // The rectangle fills the whole 10 x 10 view box, so the picture is one flat colour out to its
  // edges at whatever `size` is asked for.
  sprite->bytes = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + std::to_string(size) +
                  "\" height=\"" + std::to_string(size) + "\" viewBox=\"0 0 10 10\"><rect x=\"0\" y=\"0\" " +
                  "width=\"10\" height=\"10\" fill=\"" + hex + "\"/></svg>";
  sprite->width = sprite->height = size;
  return sprite;
}

// A 200 x 200 pixel screen showing two world units each way: 100 pixels per unit, the world
// origin in the middle.
class HeadlessRenderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    device = SdlRenderDevice::CreateOffscreen(200, 200, {}, &error);
    ASSERT_TRUE(device) << error;
    // The render system gets a plain pointer; the fixture keeps ownership of the device.
    engine().GetSystem<RenderSystem>().SetDevice(device.get());
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    camera = go->AddComponent<Camera>();
    // Half the height in world units: 2 units over 200 pixels.
    camera->orthographicSize = 1;
    camera->backgroundColor = kBlue;
  }
  void TearDown() override {
    // The engine goes down first because its render system still points at the device; resetting
    // the device before that would leave the pointer dangling.
    EngineTest::TearDown();
    device.reset();
  }

  // Steps the engine by one frame and reads the result, so changes made to the scene before the
  // call are in the picture.
  PixelImage Frame() {
    engine().StepFrames(1);
    PixelImage image;
    EXPECT_TRUE(device->ReadPixels(image));
    return image;
  }

  std::unique_ptr<SdlRenderDevice> device;
  Camera* camera = nullptr;
};

// With 100 pixels per unit, column = 100 + 100x and row = 100 - 100y. The box covers columns and
// rows 20 to 80, the circle has its centre at (150, 150) and a radius of 30, and the line is 10
// pixels thick around row 190.
TEST_F(HeadlessRenderTest, ShapesSpriteAndLineLandWhereTheCameraPutsThemInTheScreenshot) {
  GameObject* box = GameObject::Create("Box");
  box->GetTransform()->SetPosition({-0.5f, 0.5f, 0});
  auto* boxShape = box->AddComponent<ShapeRenderer>();
  boxShape->size = {0.6f, 0.6f};
  boxShape->fillColor = kRed;

  GameObject* ball = GameObject::Create("Ball");
  ball->GetTransform()->SetPosition({0.5f, -0.5f, 0});
  auto* ballShape = ball->AddComponent<ShapeRenderer>();
  ballShape->shape = ShapeRenderer::Shape::Circle;
  ballShape->size = {0.6f, 0.6f};
  ballShape->fillColor = kGreen;

  GameObject* picture = GameObject::Create("Picture");
  picture->GetTransform()->SetPosition({0.5f, 0.5f, 0});
  picture->AddComponent<SpriteRenderer>()->sprite = SquareSprite(40, "#FFD900");

  GameObject* rope = GameObject::Create("Rope");
  auto* line = rope->AddComponent<LineRenderer>();
  line->positions = {{-0.9f, -0.9f, 0}, {-0.1f, -0.9f, 0}};
  line->SetWidth(0.1f);
  line->SetColor(Color::White());

  const PixelImage frame = Frame();
  const std::string file = (std::filesystem::temp_directory_path() / "reelhand_headless_render.png").string();
  std::string error;
  // Goes through a file and back, so the PNG writer and reader are checked along with the drawing.
  ASSERT_TRUE(SavePng(frame, file, &error)) << error;
  PixelImage png;
  ASSERT_TRUE(LoadPng(file, png, &error)) << error;
  std::filesystem::remove(file);
  ASSERT_EQ(png.width, 200);
  ASSERT_EQ(png.height, 200);

  // Screenshot rows run from the top: world y 0.5 is row 50.
  EXPECT_TRUE(Looks(kRed, PixelAt(png, 50, 50)));
  EXPECT_TRUE(Looks(kRed, PixelAt(png, 24, 24)));   // just inside the box's corner
  EXPECT_TRUE(Looks(kBlue, PixelAt(png, 16, 16)));  // just outside it
  EXPECT_TRUE(Looks(kGreen, PixelAt(png, 150, 150)));
  // 26 pixels from the centre each way is about 36.8 along the diagonal, beyond the radius of 30
  // but within the square from 120 to 180.
  EXPECT_TRUE(Looks(kBlue, PixelAt(png, 124, 124)));  // outside the circle, inside its square
  EXPECT_TRUE(Looks(kYellow, PixelAt(png, 150, 50)));
  // The 40 pixel sprite covers columns 130 to 170 and rows 30 to 70, so this is just inside its
  // lower left corner and the next point just outside.
  EXPECT_TRUE(Looks(kYellow, PixelAt(png, 131, 69)));
  EXPECT_TRUE(Looks(kBlue, PixelAt(png, 126, 74)));
  EXPECT_TRUE(Looks(Color::White(), PixelAt(png, 50, 190)));
  // The line reaches up to row 185 only.
  EXPECT_TRUE(Looks(kBlue, PixelAt(png, 50, 180)));
  EXPECT_TRUE(Looks(kBlue, PixelAt(png, 100, 100)));
}

TEST_F(HeadlessRenderTest, EdgesAreSoftenedNotStaircased) {
  GameObject* ball = GameObject::Create("Ball");
  auto* shape = ball->AddComponent<ShapeRenderer>();
  shape->shape = ShapeRenderer::Shape::Circle;
  shape->size = {1.5f, 1.5f};
  shape->fillColor = Color::White();
  const PixelImage frame = Frame();
  // Along the circle's edge some pixels blend the two colours.
  int blended = 0;
  for (int x = 0; x < 200; ++x) {
    // The circle's radius is 75 pixels, so its top is at row 25 and these rows hold its upper
    // half.
    for (int y = 20; y < 100; ++y) {
      const Color c = PixelAt(frame, x, y);
      // Red runs from 0.2 in the background to 1 in the circle; values clearly between the two can
      // only come from a softened edge. A hard edge would count none.
      if (c.r > kBlue.r + 0.1f && c.r < 0.9f) ++blended;
    }
  }
  EXPECT_GT(blended, 40);
}

TEST_F(HeadlessRenderTest, AMaterialOutlineGrowsAroundTheSprite) {
  GameObject* crate = GameObject::Create("Crate");
  auto* renderer = crate->AddComponent<SpriteRenderer>();
  renderer->sprite = SquareSprite(60, "#FFD900");
  // The outline of 0.08 units is 8 pixels wide. The sprite covers 70 to 130, so the outline
  // reaches out to 62 and 138, and row 58 is background again.
  renderer->material = Material::Create("Wrapped", Color::White(), Color::Red(), 0.08f);
  const PixelImage frame = Frame();
  EXPECT_TRUE(Looks(kYellow, PixelAt(frame, 100, 100)));
  EXPECT_TRUE(Looks(Color::Red(), PixelAt(frame, 100, 66)));  // 4 pixels above the sprite's top edge
  EXPECT_TRUE(Looks(Color::Red(), PixelAt(frame, 134, 100)));
  EXPECT_TRUE(Looks(kBlue, PixelAt(frame, 100, 58)));

  // Swapping the material on the same renderer must take the outline away in the next frame.
  renderer->material = Material::Create("Normal", Color::White());
  const PixelImage plain = Frame();
  EXPECT_TRUE(Looks(kBlue, PixelAt(plain, 100, 66)));
}

TEST_F(HeadlessRenderTest, TextIsDrawnInsideItsBoxInItsColour) {
  GameObject* label = GameObject::Create("Label");
  auto* text = label->AddComponent<TextMesh>();
  text->text = "HH";
  text->fontSize = 0.4f;
  text->color = Color::White();
  const PixelImage frame = Frame();
  int white = 0, outside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Softened glyph edges are not near white and are skipped, so both counts hold solid text
      // pixels only.
      if (!Near(Color::White(), PixelAt(frame, x, y))) continue;
      if (std::abs(x - 100) < 40 && std::abs(y - 100) < 25) {
        ++white;
      } else {
        // White found beyond 40 columns or 25 rows from the middle means the text is misplaced or
        // too large; not one such pixel is allowed.
        ++outside;
      }
    }
  }
  EXPECT_GT(white, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(HeadlessRenderTest, ACameraViewportClearsAndClipsOnlyItsRectangle) {
  // The left half of the screen, 100 pixels wide.
  camera->viewport = {0, 0, 0.5f, 1};
  GameObject* box = GameObject::Create("Wide");
  auto* shape = box->AddComponent<ShapeRenderer>();
  // Ten units are 1000 pixels, so without clipping the box would cover the right half too.
  shape->size = {10, 0.4f};
  shape->fillColor = kRed;
  const PixelImage frame = Frame();
  EXPECT_TRUE(Looks(kRed, PixelAt(frame, 50, 100)));
  // Above the box but inside the viewport: shows that the background was cleared here.
  EXPECT_TRUE(Looks(kBlue, PixelAt(frame, 50, 10)));
  EXPECT_TRUE(Looks(Color::Black(), PixelAt(frame, 150, 100)));  // nothing draws right of the viewport
}

// Triangles straight on the device: a translucent diamond made of two triangles.
class DeviceTrianglesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device = SdlRenderDevice::CreateOffscreen(100, 100, {}, &error);
    ASSERT_TRUE(device) << error;
  }
  // Draws one frame without a Clear; the tests count on black wherever the list leaves a pixel
  // untouched.
  PixelImage DrawOnce(const DrawList& list) {
    device->BeginFrame();
    device->Draw(list);
    device->EndFrame();
    PixelImage image;
    EXPECT_TRUE(device->ReadPixels(image));
    return image;
  }
  std::unique_ptr<SdlRenderDevice> device;
};

TEST_F(DeviceTrianglesTest, TouchingTranslucentTrianglesBlendOnceAlongTheirSharedEdge) {
  DrawList list;
  const Color half{1, 1, 1, 0.5f};
  // The shared diagonal runs exactly through a column of pixel centres.
  std::vector<DrawVertex> v = {
      {{50.5f, 10.5f}, half, {}}, {{90.5f, 50.5f}, half, {}}, {{50.5f, 90.5f}, half, {}}, {{10.5f, 50.5f}, half, {}}};
  // Both triangles use the edge from vertex 0 to vertex 2, at x = 50.5, the centre of pixel column
  // 50.
  list.AddTriangles(nullptr, {0, 0}, v, {0, 1, 2, 0, 2, 3});
  const PixelImage image = DrawOnce(list);
  // Every pixel well inside the diamond, the shared diagonal x = 50 included, is the same grey.
  const Color inside = PixelAt(image, 30, 50);
  // Half white over black gives 0.5. A pixel drawn by both triangles would reach 0.75, and one
  // drawn by neither would stay 0.
  EXPECT_NEAR(inside.r, 0.5f, 0.01f);
  for (int y = 20; y <= 80; ++y) {
    // The diamond's half width in row y is 40 - |y - 50|, less 2 pixels on each side to stay off
    // the softened rim. Row 20 has a half width of 10 and is checked from x = 42 to 58.
    for (int x = 50 - (40 - std::abs(y - 50)) + 2; x <= 50 + (40 - std::abs(y - 50)) - 2; ++x) {
      ASSERT_TRUE(Looks(inside, PixelAt(image, x, y))) << x << ", " << y;
    }
  }
  EXPECT_TRUE(Looks(Color::Black(), PixelAt(image, 5, 5)));
}

TEST_F(DeviceTrianglesTest, AQuadAtFractionalCornersLeavesNoHoleAlongItsDiagonal) {
  // Its diagonal runs exactly through pixel centres; every one must be drawn by one of the two
  // triangles, whether the quad is flat or textured.
  auto white = std::make_shared<Sprite>();
  white->format = Sprite::Format::Pixels;
  auto pixels = std::make_shared<PixelImage>();
  pixels->width = pixels->height = 4;
  pixels->rgba.assign(4 * 4 * 4, 255);
  white->pixels = pixels;
  white->width = white->height = 4;
  // The null sprite makes a flat quad and the white one a textured quad; both must come out the
  // same.
  for (const auto& sprite : {std::shared_ptr<Sprite>(), white}) {
    DrawList list;
    const Vector2 corners[4] = {{10.3f, 10.3f}, {89.7f, 10.3f}, {89.7f, 89.7f}, {10.3f, 89.7f}};
    list.AddQuad(sprite, corners, Color::White());
    const PixelImage image = DrawOnce(list);
    int holes = 0;
    // Starts and ends more than a pixel inside the quad's edges at 10.3 and 89.7, so partly
    // covered border pixels are not taken for holes.
    for (int y = 12; y < 88; ++y) {
      for (int x = 12; x < 88; ++x) holes += Near(Color::White(), PixelAt(image, x, y)) ? 0 : 1;
    }
    EXPECT_EQ(holes, 0) << (sprite ? "textured" : "flat");
  }
}

TEST_F(DeviceTrianglesTest, RotatedSpritesAreSampledSmoothly) {
  auto sprite = std::make_shared<Sprite>();
  sprite->format = Sprite::Format::Pixels;
  auto pixels = std::make_shared<PixelImage>();
  pixels->width = 2;
  pixels->height = 1;
  pixels->rgba = {0, 0, 0, 255, 255, 255, 255, 255};  // black then white
  sprite->pixels = pixels;
  sprite->width = 2;
  sprite->height = 1;
  // Turned a few degrees, so the device cannot copy it as an upright rectangle.
  DrawList list;
  // The lower edge rises 4 pixels over 80, a tilt of nearly 3 degrees.
  const Vector2 corners[4] = {{10, 40}, {90, 44}, {88, 84}, {8, 80}};
  list.AddQuad(sprite, corners, Color::White());
  const PixelImage image = DrawOnce(list);
  int between = 0;
  for (int x = 10; x < 90; ++x) {
    const float r = PixelAt(image, x, 40).r;
    // Each texel is about 40 pixels wide, and smooth sampling blends between the two texel
    // centres, also about 40 pixels apart. Roughly 28 of those columns fall between 0.15 and 0.85,
    // while picking the nearest texel would give almost none.
    if (r > 0.15f && r < 0.85f) ++between;
  }
  EXPECT_GT(between, 20);  // a ramp, not a hard step from black to white
}

}  // namespace
