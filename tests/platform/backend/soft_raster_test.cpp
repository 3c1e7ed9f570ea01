// The headless rasteriser's placed pictures: exact copies when a picture is not turned or is
// turned by a right angle, soft edges when it is turned by anything else, the right blend
// under tints and partial alpha, clipping, and taps that never leave the picture's memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/backend/sdl_surface.h"
#include "platform/backend/soft_raster.h"

using namespace platform;

namespace {

constexpr std::uint32_t kBackground = 0xFF204060u;

// A premultiplied word from plain channels.
std::uint32_t Premultiplied(int r, int g, int b, int a) {
  auto m = [a](int c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
  return static_cast<std::uint32_t>(a) << 24 | m(r) << 16 | m(g) << 8 | m(b);
}

// Every texel differs from its neighbours, some opaque, some partly and some fully clear.
SoftImage Pattern(int width, int height) {
  std::vector<std::uint32_t> px(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int a = (x + y) % 5 == 0 ? 0 : ((x * 7 + y * 3) % 4 == 0 ? 128 : 255);
      px[static_cast<size_t>(y * width + x)] = Premultiplied(x * 37 % 256, y * 53 % 256, (x * y) % 256, a);
    }
  }
  return MakeSoftImage(width, height, px.data());
}

SoftImage Solid(int width, int height, std::uint32_t word) {
  std::vector<std::uint32_t> px(static_cast<size_t>(width) * static_cast<size_t>(height), word);
  return MakeSoftImage(width, height, px.data());
}

// An ARGB8888 surface filled with `fill`.
class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t fill = kBackground)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) At(x, y) = fill;
    }
  }
  SDL_Surface* Get() const { return surface_.get(); }
  SDL_Rect All() const { return {0, 0, surface_->w, surface_->h}; }
  std::uint32_t& At(int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch)[x];
  }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }

 private:
  SurfacePtr surface_;
};

// The largest difference of any channel of two words.
int ChannelGap(std::uint32_t a, std::uint32_t b) {
  int gap = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
  }
  return gap;
}

// Picture (0, 0)'s corner at (x, y), turned by `degrees` clockwise on screen (y down), scaled.
SoftPlacement Turned(const SoftImage& image, float x, float y, float degrees, float scale = 1) {
  const float a = degrees * 3.14159265358979f / 180, c = std::cos(a), s = std::sin(a);
  const float w = static_cast<float>(image.width) * scale, h = static_cast<float>(image.height) * scale;
  return {x, y, w * c, w * s, -h * s, h * c};
}

void Draw(Canvas& canvas, const SoftImage& image, const SoftPlacement& at, SoftColor tint = {}) {
  SoftDrawImage(canvas.Get(), canvas.All(), image, at, 0, 0, 1, 1, tint);
}

struct RightAngleCase {
  const char* name;
  float degrees;
  SoftColor tint;
};

class SoftDrawImageRightAngles : public ::testing::TestWithParam<RightAngleCase> {};

// Not turned, a placed picture is the plain copy; turned by a right angle, it is the copy of
// the picture turned texel by texel.
TEST_P(SoftDrawImageRightAngles, MatchTheCopyOfThePictureTurnedTexelByTexel) {
  const RightAngleCase& c = GetParam();
  const SoftImage picture = Pattern(13, 9);
  const int quarter = static_cast<int>(std::lround(c.degrees / 90)) % 4;
  // The same picture turned in memory, for the plain copy.
  const bool sideways = quarter % 2 == 1;
  const int tw = sideways ? picture.height : picture.width, th = sideways ? picture.width : picture.height;
  std::vector<std::uint32_t> turned(static_cast<size_t>(tw * th));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      int tx = x, ty = y;
      if (quarter == 1) tx = picture.height - 1 - y, ty = x;
      if (quarter == 2) tx = picture.width - 1 - x, ty = picture.height - 1 - y;
      if (quarter == 3) tx = y, ty = picture.width - 1 - x;
      turned[static_cast<size_t>(ty * tw + tx)] = picture.At(x, y);
    }
  }
  const SoftImage reference = MakeSoftImage(tw, th, turned.data());
  Canvas expected(40, 40), actual(40, 40);
  SoftBlit(expected.Get(), expected.All(), reference, 10, 12, c.tint);
  // Where picture (0, 0)'s corner goes once turned about the copy's corner.
  const float cornerX[4] = {10, 10.0f + static_cast<float>(tw), 10.0f + static_cast<float>(tw), 10};
  const float cornerY[4] = {12, 12, 12.0f + static_cast<float>(th), 12.0f + static_cast<float>(th)};
  Draw(actual, picture, Turned(picture, cornerX[quarter], cornerY[quarter], c.degrees), c.tint);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      ASSERT_LE(ChannelGap(expected.At(x, y), actual.At(x, y)), 1) << "pixel " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftDrawImageRightAngles,
                         ::testing::Values(RightAngleCase{"upright", 0, {}}, RightAngleCase{"quarter", 90, {}},
                                           RightAngleCase{"half", 180, {}}, RightAngleCase{"threeQuarters", 270, {}},
                                           RightAngleCase{"uprightTinted", 0, {200, 120, 40, 255}},
                                           RightAngleCase{"quarterHalfClear", 90, {255, 255, 255, 128}},
                                           RightAngleCase{"halfTintedAndClear", 180, {90, 255, 160, 77}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Signed distance from (x, y) to the square of side `side` centred at (cx, cy) turned by `a`
// radians: negative inside.
float SquareDistance(float x, float y, float cx, float cy, float side, float a) {
  const float dx = x - cx, dy = y - cy;
  const float lx = std::abs(dx * std::cos(a) + dy * std::sin(a)), ly = std::abs(-dx * std::sin(a) + dy * std::cos(a));
  const float ox = lx - side / 2, oy = ly - side / 2;
  const float outside = std::hypot(std::max(ox, 0.0f), std::max(oy, 0.0f));
  return outside > 0 ? outside : std::max(ox, oy);
}

TEST(SoftDrawImage, ATurnedSolidSquareHasSoftEdgesAnOpaqueInsideAndNothingOutside) {
  const std::uint32_t red = 0xFFE03020u;
  const SoftImage square = Solid(24, 24, red);
  for (const float degrees : {17.0f, 30.0f, 45.0f, 71.5f}) {
    SCOPED_TRACE(degrees);
    Canvas canvas(64, 64);
    const float a = degrees * 3.14159265358979f / 180;
    // Centred at (32.3, 31.7): the picture's corner lies half the diagonal turned away.
    const float cx = 32.3f, cy = 31.7f;
    const float x = cx - 12 * std::cos(a) + 12 * std::sin(a), y = cy - 12 * std::sin(a) - 12 * std::cos(a);
    Draw(canvas, square, Turned(square, x, y, degrees));
    int partial = 0;
    for (int py = 0; py < 64; ++py) {
      for (int px = 0; px < 64; ++px) {
        const float d = SquareDistance(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, cx, cy, 24, a);
        const std::uint32_t got = canvas.At(px, py);
        if (d < -1.0f) {
          ASSERT_EQ(got, red) << "inside at " << px << "," << py;
        } else if (d > 1.0f) {
          ASSERT_EQ(got, kBackground) << "outside at " << px << "," << py;
        } else if (got != red && got != kBackground) {
          ++partial;
          // A blend of the two: every channel between them (blending may round down by one).
          for (int shift = 0; shift < 24; shift += 8) {
            const int c = static_cast<int>((got >> shift) & 255);
            const int lo = static_cast<int>(std::min((red >> shift) & 255, (kBackground >> shift) & 255));
            const int hi = static_cast<int>(std::max((red >> shift) & 255, (kBackground >> shift) & 255));
            ASSERT_GE(c, lo - 1);
            ASSERT_LE(c, hi);
          }
        }
      }
    }
    // Most pixels along the four 24-pixel sides are partly covered.
    EXPECT_GT(partial, 60);
  }
}

// The fade is the bilinear blend with the clear border: at picture position (x, y) in texels
// the cover is clamp(x + 1/2) * clamp(w + 1/2 - x) across, the same down, 0..1 each, so the
// edge pixels' colours can be worked out exactly (within the seven-bit weights).
TEST(SoftDrawImage, TheEdgeFadeIsTheBlendWithTheClearBorder) {
  const std::uint32_t green = 0xFF20C040u;
  for (const int size : {3, 12}) {
    const SoftImage square = Solid(size, size, green);
    for (const float degrees : {0.0f, 17.0f, 60.0f}) {
      for (const float scale : {1.0f, 1.6f}) {
        SCOPED_TRACE(testing::Message() << size << " " << degrees << " " << scale);
        Canvas canvas(64, 64);
        const SoftPlacement at = Turned(square, 30.3f, 12.6f, degrees, scale);
        Draw(canvas, square, at);
        const double ax = at.acrossX / size, ay = at.acrossY / size, bx = at.downX / size, by = at.downY / size;
        const double det = ax * by - bx * ay;
        for (int y = 0; y < 64; ++y) {
          for (int x = 0; x < 64; ++x) {
            const double px = x + 0.5 - at.originX, py = y + 0.5 - at.originY;
            const double s = (by * px - bx * py) / det, t = (-ay * px + ax * py) / det;
            auto cover = [size](double p) {
              return std::clamp(p + 0.5, 0.0, 1.0) * std::clamp(size + 0.5 - p, 0.0, 1.0);
            };
            const double alpha = cover(s) * cover(t);
            const std::uint32_t got = canvas.At(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
              const double fg = (green >> shift) & 255, bg = (kBackground >> shift) & 255;
              const double expected = fg * alpha + bg * (1 - alpha);
              ASSERT_NEAR(static_cast<double>((got >> shift) & 255), expected, 3.0) << x << "," << y;
            }
          }
        }
      }
    }
  }
}

TEST(SoftDrawImage, HalfClearPixelsAndTintsBlendOverWhatIsThere) {
  // A half-clear white picture, drawn plain and then tinted half-clear blue.
  const SoftImage half = Solid(8, 8, Premultiplied(255, 255, 255, 128));
  struct Case {
    SoftColor tint;
    float r, g, b, a;  // the source, not premultiplied
  };
  const Case cases[] = {{{255, 255, 255, 255}, 1, 1, 1, 128.0f / 255},
                        {{0, 0, 255, 128}, 0, 0, 1, 128.0f / 255 * 128.0f / 255},
                        {{255, 128, 0, 255}, 1, 128.0f / 255, 0, 128.0f / 255}};
  for (const Case& c : cases) {
    Canvas canvas(20, 20);
    // Scaled by 1.5 and placed at a fraction, so the bilinear path runs, not the copy.
    Draw(canvas, half, {2.25f, 2.25f, 12, 0, 0, 12}, c.tint);
    const std::uint32_t got = canvas.At(8, 8);
    const float bg[3] = {0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f};
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
      const float expected = (src[i] * c.a + bg[i] * (1 - c.a)) * 255;
      const int shift = 16 - 8 * i;
      EXPECT_NEAR(static_cast<float>((got >> shift) & 255), expected, 2.0f) << "channel " << i;
    }
    EXPECT_GE(got >> 24, 254u);  // over an opaque target, within the blend's rounding
  }
}

TEST(SoftDrawImage, ClipsAtTheSurfaceEdgesAndTheClipRectangle) {
  const SoftImage picture = Pattern(30, 30);
  // A large canvas holds the whole drawing; the small one sees a window of it offset by 20:
  // moved by whole pixels, every pixel comes out the same.
  for (const float degrees : {0.0f, 33.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(degrees);
    const SoftPlacement big = Turned(picture, 25.5f, 8.25f, degrees, 1.3f);
    SoftPlacement small = big;
    small.originX -= 20;
    small.originY -= 20;
    Canvas expected(100, 100), actual(40, 40);
    Draw(expected, picture, big);
    Draw(actual, picture, small);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) ASSERT_EQ(actual.At(x, y), expected.At(x + 20, y + 20)) << x << "," << y;
    }
    // A clip rectangle: nothing outside it changes, inside it is the same drawing.
    Canvas clipped(100, 100);
    const SDL_Rect clip{30, 10, 25, 40};
    SoftDrawImage(clipped.Get(), clip, picture, big, 0, 0, 1, 1, {});
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
        ASSERT_EQ(clipped.At(x, y), inside ? expected.At(x, y) : kBackground) << x << "," << y;
      }
    }
  }
}

// Clear margins round a picture change nothing: it draws as its content alone would, put where
// the content sits (the margins are skipped, never the content or its fade).
TEST(SoftDrawImage, ClearMarginsDrawLikeTheContentAlone) {
  const SoftImage content = Solid(10, 7, 0xFF3060C0u);
  const int ml = 4, mt = 2, mr = 1, mb = 5;  // margins left, top, right, bottom
  const int w = 10 + ml + mr, h = 7 + mt + mb;
  std::vector<std::uint32_t> px(static_cast<size_t>(w * h), 0u);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 10; ++x) px[static_cast<size_t>((y + mt) * w + x + ml)] = content.At(x, y);
  }
  const SoftImage padded = MakeSoftImage(w, h, px.data());
  for (const float degrees : {0.0f, 23.0f, 90.0f, 137.0f}) {
    SCOPED_TRACE(degrees);
    const float scale = 1.7f;
    const SoftPlacement whole = Turned(padded, 30.25f, 20.5f, degrees, scale);
    // The content's own corner: ml texels across and mt down from the picture's.
    SoftPlacement alone = Turned(content, 0, 0, degrees, scale);
    alone.originX = whole.originX + whole.acrossX * ml / w + whole.downX * mt / h;
    alone.originY = whole.originY + whole.acrossY * ml / w + whole.downY * mt / h;
    Canvas a(64, 64), b(64, 64);
    Draw(a, padded, whole);
    Draw(b, content, alone);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) ASSERT_LE(ChannelGap(a.At(x, y), b.At(x, y)), 1) << x << "," << y;
    }
  }
}

TEST(SoftDrawImage, APartCutInsideThePictureEndsAtPixelCentres) {
  const SoftImage picture = Pattern(16, 16);
  Canvas expected(30, 30), actual(30, 30);
  // The left half, copied texel for texel: the same as blitting a picture of only that half.
  std::vector<std::uint32_t> left;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) left.push_back(picture.At(x, y));
  }
  SoftBlit(expected.Get(), expected.All(), MakeSoftImage(8, 16, left.data()), 5, 5, {});
  SoftDrawImage(actual.Get(), actual.All(), picture, Turned(picture, 5, 5, 0), 0, 0, 0.5f, 1, {});
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << x << "," << y;
  }
}

// Placements of every kind, many partly off the surface, tiny, huge or nearly flat: the
// sanitizer build checks no tap reads outside the picture (on the plain path: it cannot see
// into the wide path's gathers, which use the same positions), and nothing lands off the
// footprint on either path.
TEST(SoftDrawImage, AnyPlacementStaysInsideThePictureAndItsFootprint) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> pos(-60, 120), angle(0, 360), scale(0.01f, 6), part(0, 1);
  for (int i = 0; i < 800; ++i) {
    SetSoftRasterWide(i % 2 == 1);
    const SoftImage picture = Pattern(1 + static_cast<int>(random() % 40), 1 + static_cast<int>(random() % 40));
    SoftPlacement at = Turned(picture, pos(random), pos(random), angle(random), scale(random));
    if (i % 7 == 0) at.downX *= 1e-4f;                 // nearly flat
    if (i % 11 == 0) std::swap(at.acrossX, at.downX);  // mirrored
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (i % 3 == 0) u0 = part(random), v0 = part(random), u1 = part(random), v1 = part(random);
    Canvas canvas(64, 64);
    SoftDrawImage(canvas.Get(), canvas.All(), picture, at, u0, v0, u1, v1, {});
    // Each changed pixel's centre is within a texel of the placed picture.
    const double w = picture.width, h = picture.height;
    const double ax = at.acrossX / w, ay = at.acrossY / w, bx = at.downX / h, by = at.downY / h;
    const double det = ax * by - bx * ay;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (canvas.At(x, y) == kBackground) continue;
        ASSERT_GT(std::abs(det), 1e-9);
        const double px = x + 0.5 - at.originX, py = y + 0.5 - at.originY;
        const double s = (by * px - bx * py) / det, t = (-ay * px + ax * py) / det;
        ASSERT_GE(s, -1.01) << i;
        ASSERT_LE(s, w + 1.01) << i;
        ASSERT_GE(t, -1.01) << i;
        ASSERT_LE(t, h + 1.01) << i;
      }
    }
  }
  SetSoftRasterWide(true);
}

// The eight-wide path (where the processor has it) and the plain one give the same pixels,
// for pictures of every kind of content, tinted or not, with rows of every length.
TEST(SoftDrawImage, TheWideAndThePlainPathDrawTheSamePixels) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> pos(-20, 60), angle(0, 360), scale(0.3f, 2.5f);
  const SoftColor tints[] = {{}, {200, 100, 50, 255}, {255, 255, 255, 90}};
  for (int i = 0; i < 120; ++i) {
    const SoftImage picture = i % 2 ? Pattern(3 + i % 37, 2 + i % 23) : Solid(5 + i % 30, 4 + i % 20, 0xFF30A050u);
    const SoftPlacement at = Turned(picture, pos(random), pos(random), angle(random), scale(random));
    const SoftColor tint = tints[i % 3];
    Canvas plain(64, 64), wide(64, 64);
    SetSoftRasterWide(false);
    Draw(plain, picture, at, tint);
    SetSoftRasterWide(true);
    Draw(wide, picture, at, tint);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) ASSERT_EQ(wide.At(x, y), plain.At(x, y)) << "case " << i << " at " << x << "," << y;
    }
  }
}

// A turned flat quad of two triangles, half clear: every pixel inside is blended exactly once
// (no seam drawn twice, no hole along the shared diagonal), nothing outside changes. The
// reference is the rectangle fill, which rounds its colour its own way.
TEST(SoftDrawTriangles, AFlatTurnedQuadBlendsEachCoveredPixelOnce) {
  const SDL_Color half{240, 40, 20, 128};
  Canvas once(1, 1);
  SoftFill(once.Get(), once.All(), {0, 0, 1, 1}, {half.r, half.g, half.b, half.a});
  const std::uint32_t blended = once.At(0, 0);
  for (const float degrees : {0.0f, 12.5f, 45.0f, 100.0f}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * 3.14159265358979f / 180, cx = 32.37f, cy = 30.81f, side = 30;
    SDL_Vertex v[4];
    const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      const float dx = corner[i][0] * side / 2, dy = corner[i][1] * side / 2;
      v[i] = {{cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)}, half, {0, 0}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    Canvas canvas(64, 64);
    SoftDrawTriangles(canvas.Get(), canvas.All(), nullptr, v, 4, indices, 6);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const float d = SquareDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, cx, cy, side, a);
        const std::uint32_t got = canvas.At(x, y);
        if (d < -0.01f) {
          ASSERT_LE(ChannelGap(got, blended), 1) << x << "," << y;  // a second blend moves it far more
        } else if (d > 0.01f) {
          ASSERT_EQ(got, kBackground) << x << "," << y;
        }
      }
    }
  }
}

// Like an icon: a clear margin, then rings of flat colour (opaque, half clear) round a flat
// middle, with hard and blended boundaries, so runs of samples lie wholly inside one colour,
// wholly clear, or across an edge.
SoftImage Rings(int width, int height, int seed) {
  const std::uint32_t colours[] = {0, 0xFF4A3B36u, Premultiplied(233, 196, 106, 255), Premultiplied(255, 255, 255, 255),
                                   Premultiplied(42, 157, 143, 128)};
  std::vector<std::uint32_t> px(static_cast<size_t>(width) * static_cast<size_t>(height));
  const int band = 2 + seed % 5;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int ring = std::min({x, y, width - 1 - x, height - 1 - y}) / band;
      std::uint32_t word = colours[std::min(ring, 4)];
      // Every few texels along a boundary a blended one, as an anti-aliased drawing has.
      if ((x + y + seed) % 9 == 0 && ring > 0) word = Premultiplied(120, 80, 40, 200);
      px[static_cast<size_t>(y * width + x)] = word;
    }
  }
  return MakeSoftImage(width, height, px.data());
}

// Where eight samples fall in one flat square the wide path takes its colour without fetching
// taps: pixel for pixel the plain path's samples still, at any turn, scale, mirror, part or
// tint, on rows of every length and start.
TEST(SoftDrawImage, RunsInsideFlatAreasDrawLikeEachPixelSampledAlone) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> pos(-30, 90), angle(0, 360), scale(0.2f, 4), part(0, 1);
  const SoftColor tints[] = {{}, {200, 100, 50, 255}, {255, 255, 255, 90}};
  int drawn = 0;
  for (int i = 0; i < 300; ++i) {
    const SoftImage picture = Rings(8 + static_cast<int>(random() % 60), 8 + static_cast<int>(random() % 60), i);
    SoftPlacement at = Turned(picture, pos(random), pos(random), angle(random), scale(random));
    if (i % 5 == 0) std::swap(at.acrossX, at.downX), std::swap(at.acrossY, at.downY);  // mirrored
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (i % 4 == 0) u0 = part(random), v0 = part(random), u1 = part(random), v1 = part(random);
    const SoftColor tint = tints[i % 3];
    Canvas plain(96, 96), wide(96, 96);
    SetSoftRasterWide(false);
    SoftDrawImage(plain.Get(), plain.All(), picture, at, u0, v0, u1, v1, tint);
    SetSoftRasterWide(true);
    SoftDrawImage(wide.Get(), wide.All(), picture, at, u0, v0, u1, v1, tint);
    int changed = 0;
    for (int y = 0; y < 96; ++y) {
      for (int x = 0; x < 96; ++x) {
        ASSERT_EQ(wide.At(x, y), plain.At(x, y)) << "case " << i << " at " << x << "," << y;
        changed += plain.At(x, y) != kBackground;
      }
    }
    drawn += changed > 0;
  }
  EXPECT_GT(drawn, 150);  // most placements land on the canvas
}

// Each texel's flat square is the largest square of blocks from it, down and right, that all
// hold its colour; mixed blocks have none.
TEST(MakeSoftImage, FlatSquaresAreTheLargestSquaresOfOneBlockColour) {
  for (int seed = 0; seed < 6; ++seed) {
    const SoftImage picture = Rings(10 + seed * 7, 9 + seed * 5, seed);
    const int stride = picture.stride, rows = picture.height + 2;
    ASSERT_EQ(picture.flatSquares.size(), picture.argb.size());
    // A block's one colour, or nullopt where its four texels differ or it has no four.
    auto block = [&](int x, int y) -> std::optional<std::uint32_t> {
      if (x + 1 >= stride || y + 1 >= rows) return std::nullopt;
      const std::uint32_t* p = &picture.argb[static_cast<size_t>(y * stride + x)];
      const size_t down = static_cast<size_t>(stride);
      if (p[0] != p[1] || p[0] != p[down] || p[0] != p[down + 1]) return std::nullopt;
      return p[0];
    };
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < stride; ++x) {
        const std::optional<std::uint32_t> c = block(x, y);
        int side = 0;
        if (c) {
          auto uniform = [&](int n) {
            if (x + n > stride || y + n > rows) return false;
            for (int dy = 0; dy < n; ++dy) {
              for (int dx = 0; dx < n; ++dx) {
                if (block(x + dx, y + dy) != c) return false;
              }
            }
            return true;
          };
          while (uniform(side + 1)) ++side;
        }
        ASSERT_EQ(picture.flatSquares[static_cast<size_t>(y * stride + x)], std::min(side, 255))
            << seed << " at " << x << "," << y;
      }
    }
  }
}

TEST(SoftDrawImage, AnEmptyPictureAClearTintOrAnAbsurdPlacementDrawsNothing) {
  Canvas canvas(16, 16);
  const SoftImage picture = Solid(4, 4, 0xFFFFFFFFu);
  SoftDrawImage(canvas.Get(), canvas.All(), SoftImage{}, Turned(picture, 2, 2, 30), 0, 0, 1, 1, {});
  SoftDrawImage(canvas.Get(), canvas.All(), picture, Turned(picture, 2, 2, 30), 0, 0, 1, 1, {255, 255, 255, 0});
  SoftDrawImage(canvas.Get(), canvas.All(), picture, {2, 2, 4, 4, 8, 8}, 0, 0, 1, 1, {});  // no area
  // Positions no camera makes: far away, not numbers, or beyond float range.
  const float huge = 3e38f, nan = std::nanf("");
  SoftDrawImage(canvas.Get(), canvas.All(), picture, {huge, -huge, 4, 0, 0, 4}, 0, 0, 1, 1, {});
  SoftDrawImage(canvas.Get(), canvas.All(), picture, {-1e20f, 2, 4, 0, 0, 4}, 0, 0, 1, 1, {});
  SoftDrawImage(canvas.Get(), canvas.All(), picture, {nan, 2, 4, 0, 0, 4}, 0, 0, 1, 1, {});
  SoftDrawImage(canvas.Get(), canvas.All(), picture, {2, 2, huge * 10, 0, 0, 4}, 0, 0, 1, 1, {});
  SoftDrawImage(canvas.Get(), canvas.All(), picture, {2, 2, 4, 0, 0, 4}, nan, 0, 1, 1, {});
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(canvas.At(x, y), kBackground);
  }
}

// The bilinear blend of four taps with weights x / 128 across and y / 128 down (0..127), channel
// by channel: left and right summed exactly, top and bottom blended and rounded to the nearest
// 1/128, then rounded down to a channel.
std::uint32_t BlendChannels(const std::uint32_t* top, const std::uint32_t* bottom, int x, int y) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    auto ch = [shift](std::uint32_t w) { return static_cast<int>((w >> shift) & 255); };
    const int upper = (128 - x) * ch(top[0]) + x * ch(top[1]), lower = (128 - x) * ch(bottom[0]) + x * ch(bottom[1]);
    const int blended = static_cast<int>(std::floor((upper * (128 - y) + lower * y) / 128.0 + 0.5));
    out |= static_cast<std::uint32_t>(blended / 128) << shift;
  }
  return out;
}

// The turned picture worked out pixel by pixel in double precision: the texel position of
// each pixel centre, its four bordered taps and their blend, laid over the background.
void ReferenceDraw(Canvas& canvas, const SoftImage& picture, const SoftPlacement& at) {
  const double w = picture.width, h = picture.height;
  const double ax = at.acrossX / w, ay = at.acrossY / w, bx = at.downX / h, by = at.downY / h;
  const double det = ax * by - bx * ay;
  const size_t stride = static_cast<size_t>(picture.stride);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const double px = x + 0.5 - at.originX, py = y + 0.5 - at.originY;
      // Bordered texels, half a texel on: a pixel centre over texel k's centre is at k + 1.
      const double s = (by * px - bx * py) / det + 0.5, t = (-ay * px + ax * py) / det + 0.5;
      if (!(s >= 0 && s < w + 1 && t >= 0 && t < h + 1)) continue;
      const size_t i = static_cast<size_t>(std::floor(s)), j = static_cast<size_t>(std::floor(t));
      const auto fx = static_cast<int>((s - std::floor(s)) * 128);
      const auto fy = static_cast<int>((t - std::floor(t)) * 128);
      const std::uint32_t* p = picture.argb.data() + j * stride + i;
      const std::uint32_t c = BlendChannels(p, p + stride, fx, fy);
      const std::uint32_t a = c >> 24, keep = 256 - (a + (a >> 7));
      std::uint32_t& d = canvas.At(x, y);
      std::uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        out |= std::min<std::uint32_t>(255, ((c >> shift) & 255) + (((d >> shift) & 255) * keep >> 8)) << shift;
      }
      d = out;
    }
  }
}

// The rows' spans are worked out once per picture and stepped row to row; whatever the turn,
// scale or mirroring, every pixel whose sample holds something is drawn (none is lost at a
// row's ends) and no other, on both paths.
TEST(SoftDrawImage, EveryPixelIsDrawnAsItsOwnSampleWorkedOutAlone) {
  std::mt19937 random(23);
  std::uniform_real_distribution<float> pos(-20, 80), angle(0, 360), scale(0.3f, 2);
  for (int i = 0; i < 240; ++i) {
    SetSoftRasterWide(i % 2 == 0);
    const SoftImage picture = Pattern(1 + static_cast<int>(random() % 30), 1 + static_cast<int>(random() % 30));
    SoftPlacement at = Turned(picture, pos(random), pos(random), angle(random), scale(random));
    if (i % 5 == 0) std::swap(at.acrossX, at.downX), std::swap(at.acrossY, at.downY);  // mirrored
    if (i % 9 == 0) at = Turned(picture, pos(random), pos(random), 90.0f * static_cast<float>(i % 4), 1);
    Canvas expected(64, 64), actual(64, 64);
    ReferenceDraw(expected, picture, at);
    Draw(actual, picture, at);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        ASSERT_LE(ChannelGap(actual.At(x, y), expected.At(x, y)), 3) << "case " << i << " at " << x << "," << y;
      }
    }
  }
  SetSoftRasterWide(true);
}

// A picture `width` wide whose rows are made of runs: 'c' clear, 'o' opaque, 'h' half clear,
// each run `length` texels, cycling through `pattern` (one row's pattern per entry).
SoftImage Runs(int width, const std::vector<std::string>& rows, int length) {
  std::vector<std::uint32_t> px;
  for (size_t y = 0; y < rows.size(); ++y) {
    for (int x = 0; x < width; ++x) {
      const char kind = rows[y][static_cast<size_t>(x / length) % rows[y].size()];
      const int a = kind == 'c' ? 0 : kind == 'o' ? 255 : 128;
      px.push_back(Premultiplied(x * 7 % 256, static_cast<int>(y) * 29 % 256, (x + static_cast<int>(y)) % 256, a));
    }
  }
  return MakeSoftImage(width, static_cast<int>(rows.size()), px.data());
}

TEST(SoftImage, EachRowKnowsItsLongestOpaqueRun) {
  const SoftImage picture = Runs(12, {"c", "o", "ohoo", "cocc", "hhoh"}, 3);
  const int expected[5][2] = {{0, 0}, {0, 12}, {6, 12}, {3, 6}, {6, 9}};
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(picture.opaqueRuns[static_cast<size_t>(y) * 2], expected[y][0]) << y;
    EXPECT_EQ(picture.opaqueRuns[static_cast<size_t>(y) * 2 + 1], expected[y][1]) << y;
  }
  EXPECT_TRUE(picture.OpaqueOver(0, 1, 12, 2));
  EXPECT_TRUE(picture.OpaqueOver(6, 1, 12, 3));
  EXPECT_FALSE(picture.OpaqueOver(5, 1, 12, 3));  // row 2's texel 5 is half clear
  EXPECT_FALSE(picture.OpaqueOver(0, 0, 1, 1));   // a clear row
  EXPECT_FALSE(picture.OpaqueOver(0, 1, 13, 2));  // past the picture
  EXPECT_FALSE(picture.OpaqueOver(4, 1, 4, 2));   // empty
}

struct CopyCase {
  const char* name;
  std::vector<std::string> rows;
  int length;  // texels a run
  int x, y;    // where the picture goes
  SDL_Rect clip;
  SoftColor tint;
};

class SoftBlitRuns : public ::testing::TestWithParam<CopyCase> {};

// Long opaque runs are laid as plain copies; the pixels are those of blending every texel.
TEST_P(SoftBlitRuns, DrawLikeThePlainBlendOfEveryTexel) {
  const CopyCase& c = GetParam();
  const SoftImage picture = Runs(600, c.rows, c.length);
  SoftImage blendOnly = picture;
  std::fill(blendOnly.opaqueRuns.begin(), blendOnly.opaqueRuns.end(), 0);  // no run to copy
  Canvas expected(560, 12), actual(560, 12);
  for (int x = 0; x < 560; ++x) {  // something under every pixel, different across the row
    for (int y = 0; y < 12; ++y) expected.At(x, y) = actual.At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 97);
  }
  SoftBlit(expected.Get(), c.clip, blendOnly, c.x, c.y, c.tint);
  SoftBlit(actual.Get(), c.clip, picture, c.x, c.y, c.tint);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 560; ++x) ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << c.name << " at " << x << "," << y;
  }
}

const SDL_Rect kWhole{0, 0, 560, 12};

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftBlitRuns,
    ::testing::Values(CopyCase{"opaque", {"o"}, 600, 0, 0, kWhole, {}},
                      CopyCase{"mixedRuns", {"ocohho", "coho", "hhco", "o", "c", "h"}, 290, -3, 2, kWhole, {}},
                      CopyCase{"shortRuns", {"ochoc", "oooh"}, 7, 5, 1, kWhole, {}},
                      CopyCase{"offTheLeftAndBottom", {"o", "oc", "ho"}, 300, -250, 10, kWhole, {}},
                      CopyCase{"offTheRight", {"co", "o"}, 280, 300, 0, kWhole, {}},
                      CopyCase{"clipped", {"o", "coh", "oo"}, 320, 0, 0, SDL_Rect{37, 1, 301, 9}, {}},
                      CopyCase{"tinted", {"o", "ohc"}, 300, 0, 0, kWhole, SoftColor{200, 120, 40, 255}},
                      CopyCase{"halfTinted", {"o", "ohc"}, 300, 0, 0, kWhole, SoftColor{255, 255, 255, 100}}),
    [](const ::testing::TestParamInfo<CopyCase>& param) { return std::string(param.param.name); });

// A picture made for copies only carries no block data, and once placed it draws exactly as
// one made ready for placing.
TEST(SoftImage, APictureMadeForCopiesDrawsPlacedLikeAnyOther) {
  std::vector<std::uint32_t> px(static_cast<size_t>(23 * 17));
  for (size_t i = 0; i < px.size(); ++i) px[i] = Pattern(23, 17).At(static_cast<int>(i % 23), static_cast<int>(i / 23));
  const SoftImage placed = MakeSoftImage(23, 17, px.data());
  SoftImage copied = MakeSoftImage(23, 17, px.data(), SoftImageUse::Copied);
  EXPECT_TRUE(copied.taps.empty());
  EXPECT_TRUE(copied.flatSquares.empty());
  EXPECT_LT(copied.Bytes(), placed.Bytes());
  EXPECT_EQ(copied.opaqueRuns, placed.opaqueRuns);
  Canvas a(60, 60), b(60, 60), c(60, 60);
  const SoftPlacement at = Turned(placed, 30, 4, 37, 1.3f);
  Draw(a, placed, at);
  Draw(b, copied, at);  // sampled from a copy with the data made on the spot
  AddPlacingData(copied);
  EXPECT_EQ(copied.taps, placed.taps);
  EXPECT_EQ(copied.flatSquares, placed.flatSquares);
  EXPECT_EQ(copied.Bytes(), placed.Bytes());
  Draw(c, copied, at);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      ASSERT_EQ(b.At(x, y), a.At(x, y)) << x << "," << y;
      ASSERT_EQ(c.At(x, y), a.At(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
