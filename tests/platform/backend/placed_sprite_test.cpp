// The headless device draws a textured quad that is a turned, flipped or scaled copy of its
// picture as one placed picture: corners and uv are read the right way round whatever the
// turn or the flip.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/backend/sdl_render_device.h"
#include "platform/render/draw_list.h"
#include "platform/render/pixel_ops.h"
#include "platform/render/sprite.h"

using namespace platform;

namespace {

constexpr int kSize = 40;

// Six by four opaque texels, each its own colour, so any turn or mirror shows.
std::shared_ptr<Sprite> Pattern() {
  auto image = std::make_shared<PixelImage>();
  image->width = 6;
  image->height = 4;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      const std::uint8_t px[4] = {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(60 * y), 200, 255};
      image->rgba.insert(image->rgba.end(), px, px + 4);
    }
  }
  return Sprite::FromPixels(image);
}

PixelImage Draw(SdlRenderDevice& device, const std::shared_ptr<Sprite>& sprite, const Vector2 corners[4], Vector2 uvMin,
                Vector2 uvMax) {
  DrawList list;
  list.AddQuad(sprite, corners, Color::White(), uvMin, uvMax);
  device.BeginFrame();
  device.Clear({0, 0, kSize, kSize}, Color::Black());
  device.Draw(list);
  device.EndFrame();
  PixelImage out;
  EXPECT_TRUE(device.ReadPixels(out));
  return out;
}

bool Same(Color a, Color b) {
  return std::abs(a.r - b.r) < 1.5f / 255 && std::abs(a.g - b.g) < 1.5f / 255 && std::abs(a.b - b.b) < 1.5f / 255;
}

struct Case {
  const char* name;
  int quarterTurns;  // counterclockwise on screen (y up), as the game turns things
  bool flipX;
};

class PlacedSpriteTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlacedSpriteTest, MatchesTheUprightCopyTurnedAndMirroredTexelByTexel) {
  const Case& c = GetParam();
  std::string error;
  auto device = SdlRenderDevice::CreateOffscreen(kSize, kSize, {}, &error);
  ASSERT_TRUE(device) << error;
  auto sprite = Pattern();
  // Upright and unflipped at (10, 10)..(16, 14) in screen pixels (origin bottom-left).
  const Vector2 upright[4] = {{10, 10}, {16, 10}, {16, 14}, {10, 14}};
  const PixelImage reference = Draw(*device, sprite, upright, {0, 0}, {1, 1});
  // The same quad turned about (20, 20) and possibly mirrored by its uv.
  Vector2 turned[4];
  for (int i = 0; i < 4; ++i) {
    Vector2 p = upright[i] - Vector2(20, 20);
    for (int q = 0; q < c.quarterTurns; ++q) p = Vector2(-p.y, p.x);
    turned[i] = p + Vector2(20, 20);
  }
  const PixelImage image = Draw(*device, sprite, turned, {c.flipX ? 1.0f : 0.0f, 0}, {c.flipX ? 0.0f : 1.0f, 1});
  int drawn = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Where pixel (x, y) of the reference lands: rows from the top, so y up is -row.
      int px = x, py = y;
      if (c.flipX) px = 10 + 15 - px;  // mirrored within the quad's own columns 10..15
      int dx = px - 20, dy = 19 - py;  // pixel centre relative to (20, 20), y up, in whole pixels
      for (int q = 0; q < c.quarterTurns; ++q) {
        const int t = dx;
        dx = -dy - 1;
        dy = t;
      }
      const int tx = dx + 20, ty = 19 - dy;
      if (tx < 0 || ty < 0 || tx >= kSize || ty >= kSize) continue;
      const Color want = PixelAt(reference, x, y), got = PixelAt(image, tx, ty);
      if (want.r + want.g + want.b > 0) ++drawn;
      ASSERT_TRUE(Same(want, got)) << "reference " << x << "," << y << " -> " << tx << "," << ty;
    }
  }
  EXPECT_EQ(drawn, 24);  // the whole picture, each texel once
}

INSTANTIATE_TEST_SUITE_P(Turns, PlacedSpriteTest,
                         ::testing::Values(Case{"quarter", 1, false}, Case{"half", 2, false},
                                           Case{"threeQuarters", 3, false}, Case{"mirrored", 0, true},
                                           Case{"quarterMirrored", 1, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Two triangles only ever colour pixels whose centres are inside them; the placed picture's
// texel of fade reaches a little past the quad's edges, on every side.
TEST(PlacedSprite, ATurnedSpriteFadesJustPastItsEdges) {
  std::string error;
  auto device = SdlRenderDevice::CreateOffscreen(kSize, kSize, {}, &error);
  ASSERT_TRUE(device) << error;
  auto white = std::make_shared<PixelImage>();
  white->width = white->height = 16;
  white->rgba.assign(16 * 16 * 4, 255);
  const float a = 0.5f, c = std::cos(a), s = std::sin(a);
  Vector2 corners[4];
  const float offsets[4][2] = {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};
  for (int i = 0; i < 4; ++i)
    corners[i] = {20 + offsets[i][0] * c - offsets[i][1] * s, 20 + offsets[i][0] * s + offsets[i][1] * c};
  const PixelImage image = Draw(*device, Sprite::FromPixels(white), corners, {0, 0}, {1, 1});
  int beyond[4] = {0, 0, 0, 0};  // faded pixels past each side
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The pixel centre in the quad's own frame (y up).
      const float px = static_cast<float>(x) + 0.5f - 20, py = static_cast<float>(kSize - y) - 0.5f - 20;
      const float lx = px * c + py * s, ly = -px * s + py * c;
      const float value = PixelAt(image, x, y).r;
      if (value <= 0.02f) continue;
      ASSERT_LT(std::max(std::abs(lx), std::abs(ly)), 9.5f) << x << "," << y;  // never far past
      if (lx > 8) ++beyond[0];
      if (lx < -8) ++beyond[1];
      if (ly > 8) ++beyond[2];
      if (ly < -8) ++beyond[3];
    }
  }
  for (const int n : beyond) EXPECT_GT(n, 5);
}

TEST(PlacedSprite, AScaledUprightSpriteFadesAtItsFractionalEdges) {
  std::string error;
  auto device = SdlRenderDevice::CreateOffscreen(kSize, kSize, {}, &error);
  ASSERT_TRUE(device) << error;
  auto white = std::make_shared<PixelImage>();
  white->width = white->height = 8;
  white->rgba.assign(8 * 8 * 4, 255);
  // 8 texels over 9 pixels, from x = 10.5: the first column is half covered.
  const Vector2 corners[4] = {{10.5f, 10}, {19.5f, 10}, {19.5f, 19}, {10.5f, 19}};
  const PixelImage image = Draw(*device, Sprite::FromPixels(white), corners, {0, 0}, {1, 1});
  const float edge = PixelAt(image, 10, kSize - 15).r, inside = PixelAt(image, 14, kSize - 15).r;
  EXPECT_GT(edge, 0.2f);
  EXPECT_LT(edge, 0.8f);
  EXPECT_GT(inside, 0.99f);
  EXPECT_LT(PixelAt(image, 8, kSize - 15).r, 0.01f);
}

}  // namespace
