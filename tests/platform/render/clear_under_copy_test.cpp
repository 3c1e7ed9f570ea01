// The headless device leaves out a camera's clear when the first draw after it copies opaque
// pixels over all of it (a full-screen background): each frame must look exactly as if the
// clear had been laid first, whatever the picture, its place, the clip and the tint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/backend/sdl_render_device.h"
#include "platform/render/draw_list.h"
#include "platform/render/pixel_ops.h"
#include "platform/render/sprite.h"

using namespace platform;

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr Color kClear{0.9f, 0.2f, 0.1f, 1};

// A picture of `width` x `height` straight RGBA texels, all opaque but for one.
struct Picture {
  int width = kWidth, height = kHeight;
  // The one texel (-1: none) given `holeAlpha` instead of 255.
  int holeX = -1, holeY = -1;
  std::uint8_t holeAlpha = 255;
};

std::shared_ptr<Sprite> MakeSprite(const Picture& p) {
  auto pixels = std::make_shared<PixelImage>();
  pixels->width = p.width;
  pixels->height = p.height;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const bool hole = x == p.holeX && y == p.holeY;
      pixels->rgba.insert(pixels->rgba.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 6), 200,
                                               hole ? p.holeAlpha : std::uint8_t{255}});
    }
  }
  return Sprite::FromPixels(pixels);
}

struct Case {
  const char* name;
  Picture picture;
  int x = 0, y = 0;      // the picture's top-left pixel on the screen (y from the top)
  float tintAlpha = 1;   // the quad's colour alpha
  bool clipped = false;  // drawn inside a clip that leaves out the screen's left 10 columns
  bool drawn = true;     // false: the frame is only the clear
};

class ClearUnderCopy : public ::testing::TestWithParam<Case> {};

TEST_P(ClearUnderCopy, LooksAsIfTheClearWereLaidFirst) {
  const Case& c = GetParam();
  std::string error;
  auto device = SdlRenderDevice::CreateOffscreen(kWidth, kHeight, {}, &error);
  ASSERT_TRUE(device) << error;
  const auto sprite = MakeSprite(c.picture);
  DrawList list;
  if (c.clipped) list.PushClip({10, 0, kWidth - 10.0f, static_cast<float>(kHeight)});
  // Screen positions run from the bottom left.
  const float left = static_cast<float>(c.x), right = left + static_cast<float>(c.picture.width);
  const float top = static_cast<float>(kHeight - c.y), bottom = top - static_cast<float>(c.picture.height);
  const Vector2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  list.AddQuad(sprite, corners, Color(1, 1, 1, c.tintAlpha));
  if (c.clipped) list.PopClip();
  for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the cached picture
    device->BeginFrame();
    device->Clear({0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}, kClear);
    if (c.drawn) device->Draw(list);
    device->EndFrame();
  }
  PixelImage image;
  ASSERT_TRUE(device->ReadPixels(image));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Color expected = kClear;
      const int px = x - c.x, py = y - c.y;
      const bool covered =
          c.drawn && px >= 0 && py >= 0 && px < c.picture.width && py < c.picture.height && !(c.clipped && x < 10);
      if (covered) {
        const bool hole = px == c.picture.holeX && py == c.picture.holeY;
        const float a = (hole ? c.picture.holeAlpha / 255.0f : 1.0f) * c.tintAlpha;
        const Color texel(px * 4 / 255.0f, py * 6 / 255.0f, 200 / 255.0f, 1);
        expected = Color(texel.r * a + kClear.r * (1 - a), texel.g * a + kClear.g * (1 - a),
                         texel.b * a + kClear.b * (1 - a), 1);
      }
      const Color got = PixelAt(image, x, y);
      const float gap = std::max({std::abs(got.r - expected.r), std::abs(got.g - expected.g),
                                  std::abs(got.b - expected.b), std::abs(got.a - expected.a)});
      ASSERT_LE(gap, 2.5f / 255.0f) << c.name << " at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearUnderCopy,
    ::testing::Values(Case{"coversAll", {}}, Case{"largerThanTheScreen", {kWidth + 20, kHeight + 10}, -7, -4},
                      Case{"oneHalfClearTexel", {kWidth, kHeight, 17, 11, 128}},
                      Case{"oneClearTexel", {kWidth, kHeight, 0, 0, 0}}, Case{"oneColumnShort", {kWidth - 1, kHeight}},
                      Case{"oneRowShort", {kWidth, kHeight - 1}}, Case{"movedOffTheTop", {}, 0, -1},
                      Case{"movedRight", {}, 1, 0}, Case{"halfTinted", {}, 0, 0, 0.5f},
                      Case{"clipped", {}, 0, 0, 1, true}, Case{"nothingDrawn", {}, 0, 0, 1, false, false}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
