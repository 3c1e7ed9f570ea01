// The device's caches: a sprite is rasterised once per quantised drawn size (SVG) or once at
// all (PNG), text runs are rendered once, and layout measures text as it is drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/png_file.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/resources.h"
#include "platform/render/draw_list.h"
#include "platform/render/pixel_ops.h"
#include "platform/render/sprite.h"

using namespace platform;

namespace {

std::shared_ptr<Sprite> Disc() {
  auto s = std::make_shared<Sprite>();
  s->format = Sprite::Format::Svg;
  s->bytes =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50\" height=\"50\" viewBox=\"0 0 50 50\">"
      "<circle cx=\"25\" cy=\"25\" r=\"20\" fill=\"#E76F51\"/></svg>";
  s->width = s->height = 50;
  return s;
}

class RasterCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device = SdlRenderDevice::CreateOffscreen(400, 400, {}, &error);
    ASSERT_TRUE(device) << error;
  }
  // Draws `sprite` as a square of `pixels` at the centre, as one frame.
  void DrawAt(const std::shared_ptr<const Sprite>& sprite, float pixels, float outline = 0) {
    DrawList list;
    const Vector2 corners[4] = {{200 - pixels / 2, 200 - pixels / 2},
                                {200 + pixels / 2, 200 - pixels / 2},
                                {200 + pixels / 2, 200 + pixels / 2},
                                {200 - pixels / 2, 200 + pixels / 2}};
    list.AddQuad(sprite, corners, Color::White());
    list.Commands().back().spriteOutlineWidth = outline;
    device->BeginFrame();
    device->Draw(list);
    device->EndFrame();
  }
  std::unique_ptr<SdlRenderDevice> device;
};

TEST_F(RasterCacheTest, AnSvgIsRasterisedAtItsSettledSizeAndReusedWhileItChanges) {
  auto disc = Disc();
  DrawAt(disc, 100);
  DrawAt(disc, 100);
  EXPECT_EQ(device->GetStats().rasterisations, 1u);
  EXPECT_EQ(device->GetStats().rasterCacheHits, 1u);

  // A zoom: every frame another size; within a quarter of the last raster it is drawn scaled.
  for (float px : {101.0f, 108.0f, 115.0f, 122.0f}) DrawAt(disc, px);
  EXPECT_EQ(device->GetStats().rasterisations, 1u);
  // Further away a step of the ladder is rasterised and serves in turn.
  for (float px : {130.0f, 135.0f, 140.0f}) DrawAt(disc, px);
  EXPECT_EQ(device->GetStats().rasterisations, 2u);
  // Once the size holds, it gets its own exact raster, and keeps it.
  for (int i = 0; i < 4; ++i) DrawAt(disc, 140);
  EXPECT_EQ(device->GetStats().rasterisations, 3u);
  DrawAt(disc, 100);  // sizes seen before are still cached
  DrawAt(disc, 140);
  EXPECT_EQ(device->GetStats().rasterisations, 3u);

  disc->version++;  // the picture changed
  DrawAt(disc, 100);
  EXPECT_EQ(device->GetStats().rasterisations, 4u);

  DrawAt(Disc(), 100);  // another sprite with the same picture is another texture
  EXPECT_EQ(device->GetStats().rasterisations, 5u);
}

TEST_F(RasterCacheTest, ASettledSpriteIsCopiedTexelForPixel) {
  auto disc = Disc();
  DrawAt(disc, 50);
  PixelImage frame;
  ASSERT_TRUE(device->ReadPixels(frame));
  // The disc's centre and its rim, as the SVG rasteriser made them at 50 pixels.
  EXPECT_EQ(PixelAt(frame, 200, 200), Color(0xE7 / 255.0f, 0x6F / 255.0f, 0x51 / 255.0f, 1));
  EXPECT_EQ(PixelAt(frame, 200, 178), Color::Black());
}

TEST_F(RasterCacheTest, AnOutlineIsItsOwnCachedTexture) {
  auto disc = Disc();
  DrawAt(disc, 100, 6);
  DrawAt(disc, 100, 6);
  EXPECT_EQ(device->GetStats().rasterisations, 2u);
  DrawAt(disc, 100, 3);
  EXPECT_EQ(device->GetStats().rasterisations, 3u);
}

TEST_F(RasterCacheTest, APngIsDecodedOnceWhateverItsDrawnSize) {
  PixelImage image;
  image.width = image.height = 8;
  image.rgba.assign(8 * 8 * 4, 255);
  const std::string file = (std::filesystem::temp_directory_path() / "reelhand_cache_test.png").string();
  std::string error;
  ASSERT_TRUE(SavePng(image, file, &error)) << error;
  auto png = std::make_shared<Sprite>();
  png->format = Sprite::Format::Png;
  ASSERT_TRUE(ResourceCache::ReadFile(file, png->bytes));
  std::filesystem::remove(file);
  png->width = png->height = 8;

  DrawAt(png, 40);
  DrawAt(png, 160);
  EXPECT_EQ(device->GetStats().rasterisations, 1u);
  PixelImage frame;
  ASSERT_TRUE(device->ReadPixels(frame));
  EXPECT_EQ(PixelAt(frame, 200, 200), Color::White());
}

TEST(RasterSizeTest, SizesClimbAShortLadderAndNeverShrinkTheRaster) {
  int previous = 0;
  for (float px = 0.5f; px < 5000; px *= 1.01f) {
    const int q = SdlRenderDevice::QuantiseRasterSize(px);
    EXPECT_GE(q, previous) << px;
    if (px <= 4096) {
      EXPECT_GE(static_cast<float>(q), std::ceil(px - 1e-3f)) << px;
      EXPECT_LE(static_cast<float>(q), std::max(64.0f, px * 1.045f) + 1) << px;
    } else {
      EXPECT_EQ(q, 4096);
    }
    previous = q;
  }
  EXPECT_EQ(SdlRenderDevice::QuantiseRasterSize(37), 37);
  EXPECT_EQ(SdlRenderDevice::QuantiseRasterSize(0), 1);
  EXPECT_EQ(SdlRenderDevice::QuantiseRasterSize(-5), 1);
}

TEST_F(RasterCacheTest, TextRunsAreRenderedOnceAndLayoutMeasuresAsDrawn) {
  TextStyle style;
  style.size = 30;
  DrawList list;
  list.AddText("Tap to play", {0, 0, 400, 100}, style);
  for (int i = 0; i < 3; ++i) {
    device->BeginFrame();
    device->Draw(list);
    device->EndFrame();
  }
  EXPECT_EQ(device->GetStats().textRuns, 1u);
  EXPECT_EQ(device->GetStats().frameTexts, 1u);

  const Vector2 one = TextMeasure::Measure("Tap to play", style);
  EXPECT_GT(one.x, 100);
  EXPECT_LT(one.x, 250);
  EXPECT_NEAR(one.y, 35, 3);  // the font's line height at 30 pixels
  const Vector2 wrapped = TextMeasure::Measure("Tap to play", style, one.x - 1);
  EXPECT_NEAR(wrapped.y, 2 * one.y, 1e-3f);
  EXPECT_LT(wrapped.x, one.x);
  TextStyle bold = style;
  bold.bold = true;
  EXPECT_GT(TextMeasure::Measure("Tap to play", bold).x, one.x);
  EXPECT_EQ(TextMeasure::Measure("a\nb", style).y, 2 * one.y);

  device.reset();  // without a device, layout falls back to an estimate
  EXPECT_GT(TextMeasure::Measure("Tap to play", style).x, 0);
}

}  // namespace
