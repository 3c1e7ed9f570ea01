// Every level's first frame in grey, as a player who tells few colours apart sees it: the goal's
// glow, the wrong reward and each kind of hazard must still look different from one another by
// their shapes and patterns.
//
// The measure. Each object is cut from the grey frame at its sprite's screen box, keeping only
// the pixels its own picture covers (the sprite's alpha at that size), so neighbours and the room
// do not count. It is described by two things a viewer compares at a glance: its layout of light
// and dark (the box shrunk to a kGrid x kGrid grid, about what a thumb-sized object shows at arm's
// length, its mean taken away and its length made one, so size and overall brightness do not
// count) and its tones (a histogram of its grey levels in kBins bins). Two pictures are taken for
// one another when their layouts correlate by at least kLayoutAlike and their tone histograms
// overlap by at least kTonesAlike; the goal, the wrong reward and each hazard kind must have no
// such pair. Different drawings of one kind (a flame and a candle) may look alike.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/check_resolution.h"
#include "data/create_level.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "game_fixture.h"
#include "gameplay/box_lose.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/tags.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resource_root.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

using namespace platform;

namespace {

// Half a 1080 x 1920 phone: enough pixels for every part's pattern, and quick to draw.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kGrid = 8;
constexpr int kBins = 8;
// Layouts this well correlated read as the same shape at a glance (1 is the same picture, two
// round glows of different colours come out near 0.75); tones overlapping this much read as
// the same shade.
constexpr float kLayoutAlike = 0.7f;
constexpr float kTonesAlike = 0.7f;

// Pictures a level uses as decoys, whatever the level's lists say.
const char* const kDecoyPictures[] = {"Sprites/Goals/gift_fake", "Sprites/Goals/apple_rotten"};
const char* const kGoalPictures[] = {"Sprites/Goals/goal_ring", "Sprites/Goals/goal_hook"};

struct GreyImage {
  int width = 0, height = 0;
  std::vector<float> y;  // luma, 0..1, rows from the top
  float At(int x, int row) const { return y[static_cast<size_t>(row * width + x)]; }
};

GreyImage ToGrey(const PixelImage& image) {
  GreyImage grey{image.width, image.height, {}};
  grey.y.resize(static_cast<size_t>(image.width * image.height));
  for (size_t i = 0; i < grey.y.size(); ++i) {
    const std::uint8_t* p = &image.rgba[i * 4];
    grey.y[i] = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;  // Rec. 601 luma
  }
  return grey;
}

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;        // pixels, rows from the top, end exclusive, on the frame
  float fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;  // the whole picture, maybe past the frame's edge
  bool Empty() const { return x1 - x0 < 4 || y1 - y0 < 4; }
};

// Which pixels of a box a picture covers: its alpha rasterised at the box's size.
struct Mask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> alpha;
};

Mask MaskOf(const Sprite& sprite, int width, int height) {
  // Pictures loaded from files are rasterised once a size; run-time pixels every time.
  static std::map<std::tuple<std::string, int, int>, Mask> cache;
  const bool cached = sprite.format != Sprite::Format::Pixels && !sprite.GetPath().empty();
  const auto key = std::make_tuple(sprite.GetPath(), width, height);
  if (auto it = cache.find(key); cached && it != cache.end()) return it->second;
  Mask mask{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width * height), 255)};
  if (sprite.format == Sprite::Format::Pixels && sprite.pixels) {
    const PixelImage& image = *sprite.pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int sx = x * image.width / width, sy = y * image.height / height;
        mask.alpha[static_cast<size_t>(y * width + x)] =
            image.rgba[static_cast<size_t>((sy * image.width + sx) * 4 + 3)];
      }
    }
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
    SDL_Surface* drawn =
        sprite.format == Sprite::Format::Svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (drawn) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(drawn);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const int sx = x * rgba->w / width, sy = y * rgba->h / height;
          mask.alpha[static_cast<size_t>(y * width + x)] =
              static_cast<const std::uint8_t*>(rgba->pixels)[sy * rgba->pitch + sx * 4 + 3];
        }
      }
      SDL_FreeSurface(rgba);
    }
  }
  if (cached) cache[key] = mask;
  return mask;
}

// A glow's outer haze is not part of what the eye picks out.
constexpr std::uint8_t kCovered = 96;

struct Signature {
  std::array<float, kGrid * kGrid> layout{};
  std::array<float, kBins> tones{};
};

Signature Sign(const GreyImage& grey, const Box& box, const Mask& mask, bool flipX, bool flipY) {
  Signature s;
  std::array<float, kGrid * kGrid> count{};
  float pixels = 0, sum = 0;
  const float w = box.fx1 - box.fx0, h = box.fy1 - box.fy0;
  for (int row = box.y0; row < box.y1; ++row) {
    for (int x = box.x0; x < box.x1; ++x) {
      float u = (x + 0.5f - box.fx0) / w, v = (row + 0.5f - box.fy0) / h;
      if (flipX) u = 1 - u;
      if (flipY) v = 1 - v;
      const int mx = std::clamp(static_cast<int>(u * mask.width), 0, mask.width - 1);
      const int my = std::clamp(static_cast<int>(v * mask.height), 0, mask.height - 1);
      if (mask.alpha[static_cast<size_t>(my * mask.width + mx)] < kCovered) continue;
      const float value = grey.At(x, row);
      const size_t cell = static_cast<size_t>(std::min(kGrid - 1, static_cast<int>(v * kGrid)) * kGrid +
                                              std::min(kGrid - 1, static_cast<int>(u * kGrid)));
      s.layout[cell] += value;
      count[cell] += 1;
      s.tones[static_cast<size_t>(std::min(kBins - 1, static_cast<int>(value * kBins)))] += 1;
      pixels += 1;
      sum += value;
    }
  }
  // Cells the picture leaves empty take its mean, so they weigh nothing once it is taken away.
  const float mean = pixels > 0 ? sum / pixels : 0;
  float norm = 0;
  for (size_t i = 0; i < s.layout.size(); ++i) {
    s.layout[i] = (count[i] > 0 ? s.layout[i] / count[i] : mean) - mean;
    norm += s.layout[i] * s.layout[i];
  }
  norm = std::sqrt(norm);
  for (float& v : s.layout) v = norm > 1e-6f ? v / norm : 0;
  for (float& t : s.tones) t = pixels > 0 ? t / pixels : 0;
  return s;
}

float LayoutCorrelation(const Signature& a, const Signature& b) {
  float dot = 0;
  for (size_t i = 0; i < a.layout.size(); ++i) dot += a.layout[i] * b.layout[i];
  return dot;
}

float ToneOverlap(const Signature& a, const Signature& b) {
  float overlap = 0;
  for (size_t i = 0; i < a.tones.size(); ++i) overlap += std::min(a.tones[i], b.tones[i]);
  return overlap;
}

/// One thing the player must tell apart, and the group it belongs to.
struct Look {
  std::string group;  // "goal", "wrong reward", "hazard kind 1", ..., "hazard box"
  std::string name;
  Box box;
  Signature signature;
};

struct Pair {
  const Look* a;
  const Look* b;
  float layout;
  float tones;
};

bool PictureIs(const SpriteRenderer* renderer, const char* const* pictures, size_t n) {
  if (!renderer || !renderer->sprite) return false;
  return std::any_of(pictures, pictures + n, [&](const char* p) { return renderer->sprite->GetPath() == p; });
}

// The screen box of a renderer's picture, clipped to the frame.
Box ScreenBox(const SpriteRenderer& renderer) {
  Vector3 corners[4];
  if (!renderer.GetWorldCorners(corners)) return {};
  const Camera* camera = Camera::GetMain();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vector3& c : corners) {
    const Vector3 p = camera->WorldToScreenPoint(c);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Screen points count from the bottom; image rows from the top.
  Box box{static_cast<int>(std::floor(x0)),
          static_cast<int>(std::floor(kHeight - y1)),
          static_cast<int>(std::ceil(x1)),
          static_cast<int>(std::ceil(kHeight - y0)),
          x0,
          kHeight - y1,
          x1,
          kHeight - y0};
  box.x0 = std::clamp(box.x0, 0, kWidth);
  box.x1 = std::clamp(box.x1, 0, kWidth);
  box.y0 = std::clamp(box.y0, 0, kHeight);
  box.y1 = std::clamp(box.y1, 0, kHeight);
  return box;
}

SpriteRenderer* ShownRenderer(GameObject* object) {
  SpriteRenderer* r = object->GetComponent<SpriteRenderer>();
  return r && r->IsEnabled() && r->sprite && object->IsActiveInHierarchy() ? r : nullptr;
}

bool NearTo(const GameObject* a, const GameObject* b, float distance) {
  const Vector3 p = a->GetTransform()->GetPosition(), q = b->GetTransform()->GetPosition();
  return glm::length(Vector2(p.x - q.x, p.y - q.y)) < distance;
}

// The level in play's goal glows, wrong rewards and hazards, with the group each belongs to.
std::vector<Look> CollectLooks(const GreyImage& grey) {
  std::vector<Look> looks;
  const game::HandControl* hand = game::HandControl::Get();
  GameObject* root = game::LevelManager::Get()->GetGameObject();
  std::vector<GameObject*> all;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    all.push_back(o);
    for (int i = 0; i < o->GetTransform()->GetChildCount(); ++i) {
      stack.push_back(o->GetTransform()->GetChild(i)->GetGameObject());
    }
  }
  // Reward candidates are the objects holding a pickup.
  std::vector<GameObject*> wrong;
  for (GameObject* o : all) {
    if (o->GetTag() != game::tags::kReward || !o->GetTransform()->GetParent()) continue;
    GameObject* candidate = o->GetTransform()->GetParent()->GetGameObject();
    const bool listed = hand->IsWrongReward(candidate);
    const bool other = hand->countNeedToWin <= 1 && hand->_reward.Get() != candidate;
    const bool decoyPicture =
        PictureIs(candidate->GetComponent<SpriteRenderer>(), kDecoyPictures, std::size(kDecoyPictures));
    if (listed || other || decoyPicture) wrong.push_back(candidate);
  }
  auto add = [&](const std::string& group, GameObject* o) {
    SpriteRenderer* r = ShownRenderer(o);
    if (!r) return;
    Box box = ScreenBox(*r);
    if (box.Empty()) return;
    const Mask mask = MaskOf(*r->sprite, std::max(1, static_cast<int>(std::lround(box.fx1 - box.fx0))),
                             std::max(1, static_cast<int>(std::lround(box.fy1 - box.fy0))));
    looks.push_back({group, o->GetName(), box, Sign(grey, box, mask, r->flipX, r->flipY)});
  };
  for (GameObject* o : wrong) add("wrong reward", o);
  for (GameObject* o : all) {
    SpriteRenderer* r = ShownRenderer(o);
    if (const int kind = game::tags::HazardKind(o->GetTag()); kind != 0) {
      add("hazard kind " + std::to_string(kind), o);
    } else if (o->GetComponent<game::BoxLose>()) {
      add("hazard box", o);
    } else if (PictureIs(r, kGoalPictures, std::size(kGoalPictures))) {
      // A glow under a decoy is part of the decoy's look.
      const bool underDecoy =
          std::any_of(wrong.begin(), wrong.end(), [&](GameObject* w) { return NearTo(o, w, 0.3f); });
      if (!underDecoy) add("goal", o);
    }
  }
  return looks;
}

/// Pairs from different groups whose grey pictures read as one another.
std::vector<Pair> AlikePairs(const std::vector<Look>& looks) {
  std::vector<Pair> alike;
  for (size_t i = 0; i < looks.size(); ++i) {
    for (size_t j = i + 1; j < looks.size(); ++j) {
      if (looks[i].group == looks[j].group) continue;
      const float layout = LayoutCorrelation(looks[i].signature, looks[j].signature);
      const float tones = ToneOverlap(looks[i].signature, looks[j].signature);
      if (layout >= kLayoutAlike && tones >= kTonesAlike) alike.push_back({&looks[i], &looks[j], layout, tones});
    }
  }
  return alike;
}

std::string Where(const Box& b) { return fmt::format("({}, {})-({}, {})", b.x0, b.y0, b.x1, b.y1); }

std::string Describe(const std::vector<Pair>& pairs) {
  std::ostringstream out;
  for (const Pair& p : pairs) {
    out << "  " << p.a->group << " '" << p.a->name << "' at " << Where(p.a->box) << " and " << p.b->group << " '"
        << p.b->name << "' at " << Where(p.b->box) << ": layout " << p.layout << ", tones " << p.tones << "\n";
  }
  return out.str();
}

class GreyLooksTest : public GameTest {
 protected:
  GreyLooksTest() {
    std::string error;
    device_ = SdlRenderDevice::CreateOffscreen(kWidth, kHeight, {}, &error);
    EXPECT_TRUE(device_) << error;
    if (device_) engine().GetSystem<RenderSystem>().SetDevice(device_.get());
    Screen::SetSize(kWidth, kHeight);
    game::CheckResolution::instance.get()->Resolution();
  }
  void TearDown() override {
    GameTest::TearDown();
    device_.reset();
  }

  /// Plays the shipped catalogue, every row of it.
  int UseShippedCatalogue() {
    std::ifstream file(std::filesystem::path(DefaultResourceRoot()) / "TextAsset" / "Level.txt");
    std::stringstream text;
    text << file.rdbuf();
    game::CreateLevel catalogue;
    std::string error;
    EXPECT_TRUE(game::ParseCreateLevel(text.str(), catalogue, &error)) << error;
    game::DataParam::createLevel = catalogue;
    game::DataController::Get()->maxLevel = static_cast<int>(catalogue.info.size());
    return static_cast<int>(catalogue.info.size());
  }

  /// The frame drawn last, in grey.
  GreyImage LastFrame() {
    PixelImage frame;
    EXPECT_TRUE(device_->ReadPixels(frame));
    return ToGrey(frame);
  }

  std::unique_ptr<SdlRenderDevice> device_;
};

TEST_F(GreyLooksTest, GoalsDecoysAndEachHazardKindDifferInGreyInEveryLevel) {
  const int rows = UseShippedCatalogue();
  ASSERT_GT(rows, 0);
  for (int position = 0; position < rows; ++position) {
    LoadLevel(position, 1);
    const int prefab = game::DataParam::createLevel.get().info[static_cast<size_t>(position)].prefab;
    const GreyImage grey = LastFrame();
    ASSERT_EQ(grey.width, kWidth);
    const std::vector<Look> looks = CollectLooks(grey);
    const std::vector<Pair> alike = AlikePairs(looks);
    EXPECT_TRUE(alike.empty()) << "template " << prefab << " (row " << position + 1 << ") shows look-alikes in grey:\n"
                               << Describe(alike);
  }
}

// The lamp's light is a hazard only while it is lit, after the first frame: once it comes on,
// the bedroom's lamp light and the goal's glow still differ in grey.
TEST_F(GreyLooksTest, ALitLampsLightDiffersFromTheGoalInGrey) {
  PlayTemplates(16, 16);
  LoadLevel(0, 1);
  GameObject* glow = nullptr;
  for (int frame = 0; frame < 600 && !glow; ++frame) {
    Step(1);
    for (SpriteRenderer* r : level().GetGameObject()->GetComponentsInChildren<SpriteRenderer>()) {
      if (game::tags::HazardKind(r->GetGameObject()->GetTag()) == 1 && ShownRenderer(r->GetGameObject())) {
        glow = r->GetGameObject();
      }
    }
  }
  ASSERT_TRUE(glow) << "the lamp never came on";
  const std::vector<Look> looks = CollectLooks(LastFrame());
  ASSERT_TRUE(std::any_of(looks.begin(), looks.end(), [](const Look& l) { return l.group == "goal"; }));
  ASSERT_TRUE(std::any_of(looks.begin(), looks.end(), [&](const Look& l) { return l.name == glow->GetName(); }));
  EXPECT_TRUE(AlikePairs(looks).empty()) << Describe(AlikePairs(looks));
}

// The same luma in the opposite hue (YCbCr with Cb and Cr negated), as 0..255 channels.
std::array<std::uint8_t, 3> TurnHue(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8) {
  const float r = r8 / 255.0f, g = g8 / 255.0f, b = b8 / 255.0f;
  const float y = 0.299f * r + 0.587f * g + 0.114f * b;
  const float cb = -(b - y) * 0.564f, cr = -(r - y) * 0.713f;
  const float r2 = y + 1.403f * cr, b2 = y + 1.773f * cb, g2 = (y - 0.299f * r2 - 0.114f * b2) / 0.587f;
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
  return {channel(r2), channel(g2), channel(b2)};
}

std::array<double, 3> MeanColour(const PixelImage& image, const Box& box) {
  std::array<double, 3> sum{};
  for (int row = box.y0; row < box.y1; ++row) {
    for (int x = box.x0; x < box.x1; ++x) {
      for (size_t c = 0; c < 3; ++c) sum[c] += image.rgba[static_cast<size_t>((row * image.width + x) * 4) + c];
    }
  }
  const double n = static_cast<double>((box.x1 - box.x0) * (box.y1 - box.y0)) * 255;
  return {sum[0] / n, sum[1] / n, sum[2] / n};
}

// The check itself catches a hazard that differs from the goal in colour only: the living
// room's flame given the picture of the cake on its glow, as the frame shows it, in other hues
// of the same grey, passes for the goal; the flame's own look does not.
TEST_F(GreyLooksTest, AHazardThatDiffersFromTheGoalOnlyInColourIsCaught) {
  PlayTemplates(2, 2);
  LoadLevel(0, 1);
  PixelImage first;
  ASSERT_TRUE(device_->ReadPixels(first));
  const std::vector<Look> before = CollectLooks(ToGrey(first));
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const Look& l) { return l.group == "goal"; }));
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const Look& l) { return l.group == "hazard kind 1"; }));
  EXPECT_TRUE(AlikePairs(before).empty()) << Describe(AlikePairs(before));

  SpriteRenderer* glow = nullptr;
  SpriteRenderer* flame = nullptr;
  for (SpriteRenderer* r : level().GetGameObject()->GetComponentsInChildren<SpriteRenderer>()) {
    if (PictureIs(r, kGoalPictures, std::size(kGoalPictures))) glow = r;
    if (game::tags::HazardKind(r->GetGameObject()->GetTag()) == 1) flame = r;
  }
  ASSERT_TRUE(glow && flame);
  const Box box = ScreenBox(*glow);
  ASSERT_FALSE(box.Empty());
  const Mask mask = MaskOf(*glow->sprite, box.x1 - box.x0, box.y1 - box.y0);
  auto copy = std::make_shared<PixelImage>();
  copy->width = box.x1 - box.x0;
  copy->height = box.y1 - box.y0;
  copy->rgba.resize(static_cast<size_t>(copy->width * copy->height * 4));
  for (int y = 0; y < copy->height; ++y) {
    for (int x = 0; x < copy->width; ++x) {
      const std::uint8_t* p = &first.rgba[static_cast<size_t>(((box.y0 + y) * first.width + box.x0 + x) * 4)];
      const std::array<std::uint8_t, 3> turned = TurnHue(p[0], p[1], p[2]);
      std::uint8_t* q = &copy->rgba[static_cast<size_t>((y * copy->width + x) * 4)];
      q[0] = turned[0];
      q[1] = turned[1];
      q[2] = turned[2];
      q[3] = mask.alpha[static_cast<size_t>(y * mask.width + x)];
    }
  }
  auto sprite = Sprite::FromPixels(copy);
  // Drawn at the goal's size: as many pixels a world unit as the frame shows.
  Vector3 corners[4];
  ASSERT_TRUE(glow->GetWorldCorners(corners));
  sprite->pixelsPerUnit = static_cast<float>(copy->width) / glm::length(corners[1] - corners[0]);
  flame->sprite = sprite;
  flame->GetTransform()->SetLocalScale({1, 1, 1});
  Step(1);
  PixelImage after;
  ASSERT_TRUE(device_->ReadPixels(after));
  const std::vector<Look> looks = CollectLooks(ToGrey(after));
  const std::vector<Pair> alike = AlikePairs(looks);
  ASSERT_EQ(alike.size(), 1u) << "the copy should pass for the goal, and only for it:\n" << Describe(alike);
  EXPECT_NE(alike[0].a->group == "goal", alike[0].b->group == "goal") << Describe(alike);
  // In colour the two are plainly different.
  const auto a = MeanColour(after, alike[0].a->box), b = MeanColour(after, alike[0].b->box);
  EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[2] - b[2]), 0.1) << "the copy is not another colour";
}

}  // namespace
