// Every level on the phones and tablets the game is played on, from 3:4 to 9:21: the buttons
// stay whole on the screen, every object of the level stays inside the camera's view and the
// room's art fills it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/check_resolution.h"
#include "game_fixture.h"
#include "gameplay/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resource_root.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

using namespace platform;

namespace {

struct ScreenSize {
  int width;
  int height;
};

// The phones and tablets the levels are checked on, and the two extremes of the aspect range.
constexpr ScreenSize kScreens[] = {{1080, 1920}, {1080, 2400}, {1080, 2560}, {720, 1280},
                                   {1536, 2048}, {1080, 2520}, {1080, 2160}, {1080, 2549}};

// Anti-aliased edges may spill a pixel or two.
constexpr float kSlackPixels = 2;

// Where a sprite's picture is inside its rectangle, as fractions (u from the left, v from the
// bottom): sprites keep a clear margin round what they draw, and glows fade out before the edge.
struct Ink {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

Ink InkOf(const Sprite& sprite) {
  static std::map<const Sprite*, Ink> cache;
  if (auto it = cache.find(&sprite); it != cache.end()) return it->second;
  Ink ink;
  SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
  SDL_Surface* drawn =
      sprite.format == Sprite::Format::Svg ? IMG_LoadSizedSVG_RW(rw, sprite.width, sprite.height) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (drawn) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
      for (int x = 0; x < rgba->w; ++x) {
        // Faint haze (a glow's outer fade) is not something a player sees as cut.
        if (static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] < 64) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    if (x1 >= x0) {
      const float w = static_cast<float>(rgba->w), h = static_cast<float>(rgba->h);
      ink = {x0 / w, 1 - (y1 + 1) / h, (x1 + 1) / w, 1 - y0 / h};
    }
    SDL_FreeSurface(rgba);
  }
  cache[&sprite] = ink;
  return ink;
}

std::string Name(const ScreenSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Every template shipped: Level1.json, Level2.json, ... up to the first number missing.
int TemplateCount() {
  const std::filesystem::path levels = std::filesystem::path(platform::DefaultResourceRoot()) / "Levels";
  int n = 0;
  while (std::filesystem::exists(levels / ("Level" + std::to_string(n + 1) + ".json"))) ++n;
  return n;
}

class ScreenFitTest : public GameTest {
 public:
  ScreenFitTest() { PlayTemplates(1, TemplateCount()); }

  void UseScreen(const ScreenSize& s) {
    Screen::SetSize(s.width, s.height);
    game::CheckResolution::instance.get()->Resolution();
  }

  /// The screen box of an interface element, in pixels.
  static Rect ScreenRectOf(const GameObject& object) {
    auto* rect = dynamic_cast<RectTransform*>(object.GetTransform());
    const Canvas* canvas = rect ? FindCanvasOf(*rect) : nullptr;
    if (!rect || !canvas) return {};
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Vector2 a = canvas->WorldToScreenPoint(corners[0]);
    const Vector2 b = canvas->WorldToScreenPoint(corners[2]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
};

bool Inside(const Rect& r, const ScreenSize& s, float slack) {
  return r.xMin() >= -slack && r.yMin() >= -slack && r.xMax() <= s.width + slack && r.yMax() <= s.height + slack;
}

TEST_F(ScreenFitTest, ButtonsAndLevelObjectsStayOnEveryScreen) {
  for (const ScreenSize& size : kScreens) {
    UseScreen(size);
    for (int position = 0; position < TemplateCount(); ++position) {
      // The buttons slide in over half a second.
      LoadLevel(position, 45);
      const std::string where = "template " + std::to_string(position + 1) + " at " + Name(size);

      for (const char* name : {"BtnBack", "BtnShop", "BtnHint", "LevelLabel", "Ring"}) {
        GameObject* button = GameObject::Find(name);
        ASSERT_TRUE(button) << name;
        const Rect r = ScreenRectOf(*button);
        EXPECT_GT(r.width, 0) << name << ", " << where;
        EXPECT_TRUE(Inside(r, size, 0.5f)) << name << " at (" << r.x << ", " << r.y << ") " << r.width << " x "
                                           << r.height << " leaves the screen, " << where;
      }

      const Camera* camera = Camera::GetMain();
      ASSERT_TRUE(camera);
      for (const SpriteRenderer* sprite : level().GetGameObject()->GetComponentsInChildren<SpriteRenderer>()) {
        if (!sprite->IsEnabled() || !sprite->sprite) continue;
        if (sprite->sortingLayerName == "Background") {
          // The room covers the whole view: no bare band at any edge.
          Vector3 room[4];
          ASSERT_TRUE(sprite->GetWorldCorners(room));
          const Vector3 low = camera->WorldToScreenPoint(room[0]);
          const Vector3 high = camera->WorldToScreenPoint(room[2]);
          EXPECT_TRUE(low.x <= 0 && low.y <= 0 && high.x >= size.width && high.y >= size.height)
              << "the room (" << low.x << ".." << high.x << ", " << low.y << ".." << high.y << ") leaves a band, "
              << where;
          continue;
        }
        Vector3 corners[4];
        if (!sprite->GetWorldCorners(corners)) continue;
        Ink ink = sprite->drawMode == SpriteRenderer::DrawMode::Sliced ? Ink{} : InkOf(*sprite->sprite);
        if (sprite->flipX) ink = {1 - ink.u1, ink.v0, 1 - ink.u0, ink.v1};
        if (sprite->flipY) ink = {ink.u0, 1 - ink.v1, ink.u1, 1 - ink.v0};
        // The picture's corners on the (maybe rotated) rectangle.
        const auto at = [&corners](float u, float v) {
          return corners[0] + (corners[1] - corners[0]) * u + (corners[3] - corners[0]) * v;
        };
        const Vector3 inkCorners[4] = {at(ink.u0, ink.v0), at(ink.u1, ink.v0), at(ink.u1, ink.v1), at(ink.u0, ink.v1)};
        Rect box{1e9f, 1e9f, 0, 0};
        float xMax = -1e9f, yMax = -1e9f;
        for (const Vector3& c : inkCorners) {
          const Vector3 p = camera->WorldToScreenPoint(c);
          box.x = std::min(box.x, p.x);
          box.y = std::min(box.y, p.y);
          xMax = std::max(xMax, p.x);
          yMax = std::max(yMax, p.y);
        }
        box.width = xMax - box.x;
        box.height = yMax - box.y;
        EXPECT_TRUE(Inside(box, size, kSlackPixels))
            << sprite->GetGameObject()->GetName() << " (" << box.x << ".." << xMax << ", " << box.y << ".." << yMax
            << ") leaves the screen, " << where;
      }
    }
  }
}

TEST_F(ScreenFitTest, EachScreenGetsTheCanvasBalanceOfItsClass) {
  const struct {
    ScreenSize size;
    float balance;
    float ortho;
  } cases[] = {
      {{1536, 2048}, 1.0f, 6.4f}, {{1080, 1920}, 0.5f, 6.4f}, {{1080, 2400}, 0.5f, 7.4f}, {{1080, 2560}, 0.5f, 8.4f}};
  for (const auto& c : cases) {
    UseScreen(c.size);
    LoadLevel(0, 2);
    const CanvasScaler* scaler = GameObject::Find("Canvas")->GetComponent<CanvasScaler>();
    ASSERT_TRUE(scaler);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.balance) << Name(c.size);
    EXPECT_FLOAT_EQ(Camera::GetMain()->orthographicSize, c.ortho) << Name(c.size);
  }
}

}  // namespace
