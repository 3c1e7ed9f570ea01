#include "platform/backend/sdl_render_device.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/sdl_surface.h"
#include "platform/backend/sdl_text.h"
#include "platform/backend/soft_raster.h"
#include "platform/core/log.h"
#include "platform/render/draw_list.h"
#include "platform/render/pixel_ops.h"

namespace platform {

namespace {

// Textures beyond this many bytes are let go, least recently used first, at the end of a frame.
constexpr size_t kTextureBudgetBytes = size_t(48) << 20;
// A raster not drawn for this many frames goes too: after a zoom or a scene change the sizes
// drawn before are seldom drawn again, and a raster is cheap to make again.
constexpr std::uint64_t kUnusedFrames = 120;
constexpr int kMaxRasterEdge = 4096;
// Pictures drawn more than this many pixels per texel are not drawn as placed pictures.
constexpr float kMaxSoftMagnification = 2.0f;

struct TextureKey {
  const Sprite* sprite = nullptr;
  std::uint64_t version = 0;
  int width = 0;  // raster size; 0 for pictures decoded at their own size
  int height = 0;
  int outline = 0;  // outline width in half raster pixels; 0 for the picture itself
  bool operator==(const TextureKey&) const = default;
};

struct TextureKeyHash {
  size_t operator()(const TextureKey& k) const {
    size_t h = std::hash<const void*>()(k.sprite);
    auto mix = [&h](std::uint64_t v) {
      h ^= std::hash<std::uint64_t>()(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    };
    mix(k.version);
    mix(static_cast<std::uint64_t>(k.width) << 32 | static_cast<std::uint32_t>(k.height));
    mix(static_cast<std::uint64_t>(k.outline));
    return h;
  }
};

// A rasterised sprite: a texture on a window, CPU pixels on the headless surface.
struct CachedTexture {
  std::weak_ptr<const Sprite> owner;
  TexturePtr texture;
  SoftImage soft;
  int width = 0;
  int height = 0;
  int pad = 0;  // outline textures: pixels added on every side
  size_t bytes = 0;
  std::uint64_t lastUsed = 0;
  bool Valid() const { return texture || !soft.Empty(); }
};

// The sizes one sprite was last drawn at, to tell a settled size from a changing one.
struct SizeHistory {
  std::weak_ptr<const Sprite> owner;
  int width = 0;
  int height = 0;
  std::uint64_t frame = 0;
  int settledFrames = 0;
  // The raster drawn last, which keeps serving while the size changes by less than a quarter.
  int drawnWidth = 0;
  int drawnHeight = 0;
};

// A size drawn this many frames running is rasterised exactly.
constexpr int kSettledFrames = 2;

int ExactRasterEdge(float pixels) { return std::clamp(static_cast<int>(std::ceil(pixels - 1e-3f)), 1, kMaxRasterEdge); }

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
SoftColor ToSoft(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

bool Near(float a, float b) { return std::abs(a - b) < 1e-3f; }
bool Whole(float v) { return std::abs(v - std::round(v)) < 1e-3f; }

}  // namespace

struct SdlRenderDevice::Impl {
  // Exactly one of the two targets is set.
  SDL_Renderer* renderer = nullptr;  // a window's
  SurfacePtr surface;                // the headless surface, drawn on by the CPU
  bool keepFrames = false;
  std::unique_ptr<SdlText> text;
  std::unordered_map<TextureKey, CachedTexture, TextureKeyHash> textures;
  std::unordered_map<const Sprite*, SizeHistory> sizes;
  size_t textureBytes = 0;
  std::uint64_t frame = 0;
  RenderDeviceStats stats;
  std::uint64_t triangles = 0;
  std::uint64_t texts = 0;
  std::vector<Rect> clips;
  bool clipEmpty = false;
  SDL_Rect clipRect{0, 0, 0, 0};  // device pixels; the whole target when nothing clips
  bool blackPending = false;      // the frame has not been cleared yet
  // Headless, a clear waits for the next draw: when that draw is an opaque copy over all of
  // it (a full-screen background), the fill would only be painted over, so it is dropped.
  bool clearPending = false;
  SDL_Rect pendingRect{0, 0, 0, 0};
  Color pendingColor;
  Vector2 offset{0, 0};
  std::vector<SDL_Vertex> scratch;
  PixelImage lastFrame;

  ~Impl() {
    textures.clear();
    text.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
  }

  bool Soft() const { return surface != nullptr; }

  void Size(int& w, int& h) const {
    if (surface) {
      w = surface->w;
      h = surface->h;
    } else {
      SDL_GetRendererOutputSize(renderer, &w, &h);
    }
  }
  int Height() const {
    int w = 0, h = 0;
    Size(w, h);
    return h;
  }

  // Screen pixels (origin bottom-left) to the target's (origin top-left), with the offset.
  SDL_FPoint ToDevice(Vector2 p, int height) const {
    return {p.x + offset.x, static_cast<float>(height) - (p.y + offset.y)};
  }

  void FillOpaque(const SDL_Rect& rect, Color color) {
    const SDL_Color c = ToSdl(color);
    if (surface) {
      SDL_FillRect(surface.get(), &rect, SDL_MapRGBA(surface->format, c.r, c.g, c.b, 255));
      return;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(renderer, &rect);
  }

  // Lays a waiting clear; every draw onto the surface but an opaque copy over it calls this.
  void SettleClear() {
    if (!clearPending) return;
    clearPending = false;
    FillOpaque(pendingRect, pendingColor);
  }

  // Whether copying `picture` with its top-left at (`x`, `y`) under `clipRect`, with a tint
  // of alpha `alpha`, lays an opaque pixel on every pixel of the waiting clear.
  bool CopyHidesClear(const SoftImage& picture, int x, int y, std::uint8_t alpha) const {
    if (!clearPending || alpha != 255) return false;
    const SDL_Rect bounds{0, 0, surface->w, surface->h};
    SDL_Rect cleared, drawn;
    if (!SDL_IntersectRect(&pendingRect, &bounds, &cleared)) return true;  // it clears nothing
    if (!SDL_IntersectRect(&clipRect, &bounds, &drawn)) return false;
    SDL_Rect covered;
    if (!SDL_IntersectRect(&cleared, &drawn, &covered) || !SDL_RectEquals(&covered, &cleared)) return false;
    return picture.OpaqueOver(cleared.x - x, cleared.y - y, cleared.x + cleared.w - x, cleared.y + cleared.h - y);
  }

  // The black start of a frame is laid only when a draw comes before a full-screen clear.
  void SettleBlack() {
    if (!blackPending) return;
    blackPending = false;
    int w = 0, h = 0;
    Size(w, h);
    FillOpaque({0, 0, w, h}, Color::Black());
    ApplyClip();
  }

  void ApplyClip() {
    clipEmpty = false;
    int width = 0, height = 0;
    Size(width, height);
    if (clips.empty()) {
      clipRect = {0, 0, width, height};
      if (renderer) SDL_RenderSetClipRect(renderer, nullptr);
      return;
    }
    const Rect& r = clips.back();
    const int x0 = static_cast<int>(std::floor(r.x + offset.x));
    const int x1 = static_cast<int>(std::ceil(r.xMax() + offset.x));
    const int y0 = static_cast<int>(std::floor(static_cast<float>(height) - (r.yMax() + offset.y)));
    const int y1 = static_cast<int>(std::ceil(static_cast<float>(height) - (r.y + offset.y)));
    // SDL reads an empty clip rectangle as "no clipping", so an empty clip skips drawing.
    if (x1 <= x0 || y1 <= y0) {
      clipEmpty = true;
      return;
    }
    clipRect = {x0, y0, x1 - x0, y1 - y0};
    if (renderer) SDL_RenderSetClipRect(renderer, &clipRect);
  }

  SurfacePtr Rasterise(const Sprite& sprite, int width, int height) {
    switch (sprite.format) {
      case Sprite::Format::Svg: {
        SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
        SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
        SDL_RWclose(rw);
        return s;
      }
      case Sprite::Format::Png: {
        SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
        return SurfacePtr(IMG_LoadTyped_RW(rw, 1, "PNG"));
      }
      case Sprite::Format::Pixels: return sprite.pixels ? SurfaceFromPixels(*sprite.pixels) : nullptr;
    }
    return nullptr;
  }

  // Which raster of an SVG to draw: its exact drawn size once that size has settled (crisp,
  // and copied texel for pixel), a step of the size ladder while it keeps changing (a zoom
  // re-rasterises now and then instead of every frame).
  TextureKey KeyFor(const std::shared_ptr<const Sprite>& sprite, Vector2 rasterSize) {
    TextureKey key{sprite.get(), sprite->version, 0, 0, 0};
    if (sprite->format != Sprite::Format::Svg) return key;
    key.width = ExactRasterEdge(rasterSize.x);
    key.height = ExactRasterEdge(rasterSize.y);
    auto [it, firstSight] = sizes.try_emplace(sprite.get());
    SizeHistory& h = it->second;
    if (!firstSight && h.owner.expired()) {
      h = SizeHistory{};
      firstSight = true;
    }
    if (firstSight) h.owner = sprite;
    if (h.width == key.width && h.height == key.height) {
      if (h.frame != frame) ++h.settledFrames;
    } else {
      h.width = key.width;
      h.height = key.height;
      h.settledFrames = 0;
    }
    h.frame = frame;
    if (firstSight || h.settledFrames >= kSettledFrames || textures.count(key)) {
      h.drawnWidth = key.width;
      h.drawnHeight = key.height;
      return key;
    }
    // A zoom changes the size every frame: drawing the last raster scaled a little is far
    // cheaper, in time and memory, than a new raster at every step of the ladder.
    if (h.drawnWidth > 0 && h.drawnHeight > 0) {
      TextureKey last = key;
      last.width = h.drawnWidth;
      last.height = h.drawnHeight;
      const float rw = rasterSize.x / static_cast<float>(h.drawnWidth);
      const float rh = rasterSize.y / static_cast<float>(h.drawnHeight);
      if (rw > 0.8f && rw < 1.25f && rh > 0.8f && rh < 1.25f && textures.count(last)) return last;
    }
    key.width = QuantiseRasterSize(rasterSize.x);
    key.height = QuantiseRasterSize(rasterSize.y);
    h.drawnWidth = key.width;
    h.drawnHeight = key.height;
    return key;
  }

  // The cached entry for `key`, or null when it is absent or belongs to a sprite since freed.
  CachedTexture* Find(const TextureKey& key) {
    auto it = textures.find(key);
    if (it == textures.end()) return nullptr;
    if (it->second.owner.expired()) {
      textureBytes -= it->second.bytes;
      textures.erase(it);
      return nullptr;
    }
    it->second.lastUsed = frame;
    return &it->second;
  }

  CachedTexture& Store(const TextureKey& key, const std::shared_ptr<const Sprite>& owner, SurfacePtr raster, int pad) {
    CachedTexture entry;
    entry.owner = owner;
    entry.lastUsed = frame;
    entry.pad = pad;
    if (raster) {
      if (surface) {
        // Block data waits for the first placed draw: many pictures (a background) are only
        // ever copied, and it more than doubles their size.
        entry.soft = ToSoftImage(raster.get(), SoftImageUse::Copied);
      } else {
        entry.texture = TextureFromSurface(renderer, raster.get());
      }
      entry.width = raster->w;
      entry.height = raster->h;
      entry.bytes = static_cast<size_t>(raster->w) * static_cast<size_t>(raster->h) * 4;
      // CPU pictures keep a border (and, once placed, the 2x2 block colours) beside their pixels.
      if (surface) entry.bytes = entry.soft.Bytes();
    }
    if (!entry.Valid()) {
      Log::Error("SdlRenderDevice: cannot rasterise sprite '{}' at {}x{}: {}",
                 owner->GetPath().empty() ? "(made in code)" : owner->GetPath(), key.width, key.height, SDL_GetError());
    }
    textureBytes += entry.bytes;
    ++stats.rasterisations;
    return textures.insert_or_assign(key, std::move(entry)).first->second;
  }

  CachedTexture* Texture(const std::shared_ptr<const Sprite>& sprite, Vector2 rasterSize) {
    const TextureKey key = KeyFor(sprite, rasterSize);
    if (CachedTexture* hit = Find(key)) {
      ++stats.rasterCacheHits;
      return hit->Valid() ? hit : nullptr;
    }
    CachedTexture& made = Store(key, sprite, Rasterise(*sprite, key.width, key.height), 0);
    return made.Valid() ? &made : nullptr;
  }

  CachedTexture* OutlineTexture(const std::shared_ptr<const Sprite>& sprite, Vector2 rasterSize, float rasterWidth) {
    TextureKey key = KeyFor(sprite, rasterSize);
    key.outline = std::max(1, static_cast<int>(std::lround(rasterWidth * 2)));
    if (CachedTexture* hit = Find(key)) {
      ++stats.rasterCacheHits;
      return hit->Valid() ? hit : nullptr;
    }
    const float width = static_cast<float>(key.outline) * 0.5f;
    const int pad = static_cast<int>(std::ceil(width)) + 2;
    SurfacePtr source = Rasterise(*sprite, key.width, key.height);
    SurfacePtr grown;
    if (source) grown = SurfaceFromPixels(GrowSilhouette(PixelsFromSurface(source.get()), pad, width));
    CachedTexture& made = Store(key, sprite, std::move(grown), pad);
    return made.Valid() ? &made : nullptr;
  }

  // A textured quad that is an affine image of a rectangle of its picture (a sprite turned,
  // scaled or flipped, an outline ring) is drawn headless as one placed picture: one span per
  // row, soft edges, far cheaper than two triangles.
  // The block data a placed picture samples with, added on its first placed draw.
  void ReadyToPlace(CachedTexture& picture) {
    if (!picture.soft.taps.empty()) return;
    textureBytes -= picture.bytes;
    AddPlacingData(picture.soft);
    picture.bytes = picture.soft.Bytes();
    textureBytes += picture.bytes;
  }

  bool TryPlacedImage(CachedTexture& picture, const SDL_Vertex* v, int count, const int* indices, int indexCount) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (count != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
    const SDL_Color c = v[0].color;
    for (int i = 1; i < 4; ++i) {
      const SDL_Color o = v[i].color;
      if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return false;
    }
    float uMin = v[0].tex_coord.x, uMax = uMin, vMin = v[0].tex_coord.y, vMax = vMin;
    for (int i = 1; i < 4; ++i) {
      uMin = std::min(uMin, v[i].tex_coord.x);
      uMax = std::max(uMax, v[i].tex_coord.x);
      vMin = std::min(vMin, v[i].tex_coord.y);
      vMax = std::max(vMax, v[i].tex_coord.y);
    }
    // Each corner at a different corner of the uv rectangle.
    int corners = 0;
    for (int i = 0; i < 4; ++i) {
      const bool right = Near(v[i].tex_coord.x, uMax), lower = Near(v[i].tex_coord.y, vMax);
      if (!right && !Near(v[i].tex_coord.x, uMin)) return false;
      if (!lower && !Near(v[i].tex_coord.y, vMin)) return false;
      corners |= 1 << ((right ? 1 : 0) | (lower ? 2 : 0));
    }
    if (corners != 15) return false;
    // The uv-to-pixel map from the first triangle; the fourth corner must agree with it.
    const float d1x = v[1].tex_coord.x - v[0].tex_coord.x, d1y = v[1].tex_coord.y - v[0].tex_coord.y;
    const float d2x = v[2].tex_coord.x - v[0].tex_coord.x, d2y = v[2].tex_coord.y - v[0].tex_coord.y;
    const float det = d1x * d2y - d2x * d1y;
    if (std::abs(det) < 1e-9f) return false;
    const float e1x = v[1].position.x - v[0].position.x, e1y = v[1].position.y - v[0].position.y;
    const float e2x = v[2].position.x - v[0].position.x, e2y = v[2].position.y - v[0].position.y;
    SoftPlacement place;
    place.acrossX = (e1x * d2y - e2x * d1y) / det;
    place.acrossY = (e1y * d2y - e2y * d1y) / det;
    place.downX = (e2x * d1x - e1x * d2x) / det;
    place.downY = (e2y * d1x - e1y * d2x) / det;
    place.originX = v[0].position.x - place.acrossX * v[0].tex_coord.x - place.downX * v[0].tex_coord.y;
    place.originY = v[0].position.y - place.acrossY * v[0].tex_coord.x - place.downY * v[0].tex_coord.y;
    const float fourthX = place.originX + place.acrossX * v[3].tex_coord.x + place.downX * v[3].tex_coord.y;
    const float fourthY = place.originY + place.acrossY * v[3].tex_coord.x + place.downY * v[3].tex_coord.y;
    if (std::abs(fourthX - v[3].position.x) > 0.05f || std::abs(fourthY - v[3].position.y) > 0.05f) return false;
    // Its edges fade over a texel: right for rasters made near their drawn size, too blurred
    // for a small picture blown up, which keeps the triangles' hard edges.
    const float texW = static_cast<float>(std::max(picture.soft.width, 1));
    const float texH = static_cast<float>(std::max(picture.soft.height, 1));
    if (std::hypot(place.acrossX, place.acrossY) > kMaxSoftMagnification * texW ||
        std::hypot(place.downX, place.downY) > kMaxSoftMagnification * texH) {
      return false;
    }
    ReadyToPlace(picture);
    SoftDrawImage(surface.get(), clipRect, picture.soft, place, uMin, vMin, uMax, vMax, {c.r, c.g, c.b, c.a});
    return true;
  }

  void Geometry(CachedTexture* picture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount) {
    if (surface) {
      SettleClear();
      if (picture && TryPlacedImage(*picture, vertices, count, indices, indexCount)) return;
      SoftDrawTriangles(surface.get(), clipRect, picture ? &picture->soft : nullptr, vertices, count, indices,
                        indexCount);
      return;
    }
    SDL_Texture* texture = picture ? picture->texture.get() : nullptr;
    if (texture) {
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer, texture, vertices, count, indices, indexCount);
  }

  void DrawOutline(const DrawCommand& cmd, const CachedTexture& picture, int height) {
    // The sprite's uv-to-screen map, from the first triangle; valid for any affine quad.
    const DrawVertex& a = cmd.vertices[static_cast<size_t>(cmd.indices[0])];
    const DrawVertex& b = cmd.vertices[static_cast<size_t>(cmd.indices[1])];
    const DrawVertex& c = cmd.vertices[static_cast<size_t>(cmd.indices[2])];
    const Vector2 du(b.uv.x - a.uv.x, c.uv.x - a.uv.x);
    const Vector2 dv(b.uv.y - a.uv.y, c.uv.y - a.uv.y);
    const float det = du.x * dv.y - du.y * dv.x;
    if (std::abs(det) < 1e-9f) return;
    const Vector2 e1 = b.position - a.position, e2 = c.position - a.position;
    const Vector2 eu = (e1 * dv.y - e2 * dv.x) / det;
    const Vector2 ev = (e2 * du.x - e1 * du.y) / det;
    const float drawnWidth = glm::length(eu);
    if (drawnWidth < 1e-3f) return;
    const float rasterWidth = cmd.spriteOutlineWidth * static_cast<float>(picture.width) / drawnWidth;
    CachedTexture* ring = OutlineTexture(cmd.sprite, cmd.rasterSize, rasterWidth);
    if (!ring) return;

    const float pu = static_cast<float>(ring->pad) / static_cast<float>(picture.width);
    const float pv = static_cast<float>(ring->pad) / static_cast<float>(picture.height);
    auto at = [&](float u, float v) { return a.position + eu * (u - a.uv.x) + ev * (v - a.uv.y); };
    Color color = cmd.spriteOutlineColor;
    color.a *= a.color.a;
    const SDL_Color sc = ToSdl(color);
    const float us[2] = {-pu, 1 + pu}, vs[2] = {-pv, 1 + pv};
    SDL_Vertex quad[4];
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      const int s = corners[i][0], t = corners[i][1];
      quad[i] = {ToDevice(at(us[s], vs[t]), height), sc, {static_cast<float>(s), static_cast<float>(t)}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    Geometry(ring, quad, 4, indices, 6);
    triangles += 2;
  }

  // An upright, unflipped, single-coloured quad is copied or filled as a rectangle, which is
  // far cheaper than two triangles.
  bool TryRectangle(const DrawCommand& cmd, const CachedTexture* picture, int height) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (cmd.vertices.size() != 4 || cmd.indices.size() != 6 ||
        !std::equal(cmd.indices.begin(), cmd.indices.end(), kQuad)) {
      return false;
    }
    const auto& v = cmd.vertices;
    for (int i = 1; i < 4; ++i) {
      if (!(v[static_cast<size_t>(i)].color == v[0].color)) return false;
    }
    if (!Near(v[0].position.y, v[1].position.y) || !Near(v[2].position.y, v[3].position.y) ||
        !Near(v[0].position.x, v[3].position.x) || !Near(v[1].position.x, v[2].position.x) ||
        v[1].position.x <= v[0].position.x || v[3].position.y <= v[0].position.y) {
      return false;
    }
    const SDL_FPoint topLeft = ToDevice(v[3].position, height);
    const SDL_FRect dst{topLeft.x, topLeft.y, v[1].position.x - v[0].position.x, v[3].position.y - v[0].position.y};
    if (!picture) return FillRectangle(dst, v[0].color);
    const Vector2 uvMin = v[3].uv, uvMax = v[1].uv;
    if (!Near(v[0].uv.x, uvMin.x) || !Near(v[0].uv.y, uvMax.y) || !Near(v[2].uv.x, uvMax.x) ||
        !Near(v[2].uv.y, uvMin.y) || uvMax.x <= uvMin.x || uvMax.y <= uvMin.y) {
      return false;
    }
    const float tw = static_cast<float>(picture->width), th = static_cast<float>(picture->height);
    const SDL_Rect src{static_cast<int>(std::lround(uvMin.x * tw)), static_cast<int>(std::lround(uvMin.y * th)),
                       static_cast<int>(std::lround((uvMax.x - uvMin.x) * tw)),
                       static_cast<int>(std::lround((uvMax.y - uvMin.y) * th))};
    if (surface) {
      // Texel for pixel, snapped to the nearest whole pixel; anything scaled is sampled as
      // triangles.
      const bool oneToOne = src.x == 0 && src.y == 0 && src.w == picture->width && src.h == picture->height &&
                            std::abs(dst.w - tw) < 0.5f && std::abs(dst.h - th) < 0.5f;
      if (!oneToOne) return false;
      const int x = static_cast<int>(std::lround(dst.x)), y = static_cast<int>(std::lround(dst.y));
      const SoftColor tint = ToSoft(v[0].color);
      if (CopyHidesClear(picture->soft, x, y, tint.a)) {
        clearPending = false;
      } else {
        SettleClear();
      }
      SoftBlit(surface.get(), clipRect, picture->soft, x, y, tint);
      return true;
    }
    const SDL_Color c = ToSdl(v[0].color);
    SDL_SetTextureColorMod(picture->texture.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(picture->texture.get(), c.a);
    SDL_RenderCopyF(renderer, picture->texture.get(), &src, &dst);
    return true;
  }

  bool FillRectangle(const SDL_FRect& dst, Color color) {
    if (surface) {
      // Whole pixels only; a flat quad with fractional edges goes through the triangles.
      if (!Whole(dst.x) || !Whole(dst.y) || !Whole(dst.w) || !Whole(dst.h)) return false;
      const SDL_Rect rect{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                          static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
      SettleClear();
      SoftFill(surface.get(), clipRect, rect, ToSoft(color));
      return true;
    }
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &dst);
    return true;
  }

  void DrawTriangles(const DrawCommand& cmd, int height) {
    if (cmd.vertices.empty() || cmd.indices.size() < 3) return;
    CachedTexture* picture = nullptr;
    if (cmd.sprite) {
      picture = Texture(cmd.sprite, cmd.rasterSize);
      if (!picture) return;
      if (cmd.spriteOutlineWidth > 0) DrawOutline(cmd, *picture, height);
    }
    triangles += cmd.indices.size() / 3;
    if (TryRectangle(cmd, picture, height)) return;
    scratch.resize(cmd.vertices.size());
    for (size_t i = 0; i < cmd.vertices.size(); ++i) {
      const DrawVertex& v = cmd.vertices[i];
      scratch[i] = {ToDevice(v.position, height), ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    Geometry(picture, scratch.data(), static_cast<int>(scratch.size()), cmd.indices.data(),
             static_cast<int>(cmd.indices.size()));
  }

  void DrawText(const DrawCommand& cmd, int height) {
    if (!text) return;
    texts += static_cast<std::uint64_t>(text->Draw(cmd.text, cmd.rect, cmd.style, height, offset,
                                                   [this](const SdlText::Run& run, int x, int y, Color tint) {
                                                     if (surface) {
                                                       SettleClear();
                                                       SoftBlit(surface.get(), clipRect, run.soft, x, y, ToSoft(tint));
                                                       return;
                                                     }
                                                     const SDL_Color c = ToSdl(tint);
                                                     SDL_SetTextureColorMod(run.texture.get(), c.r, c.g, c.b);
                                                     SDL_SetTextureAlphaMod(run.texture.get(), c.a);
                                                     const SDL_Rect dst{x, y, run.width, run.height};
                                                     SDL_RenderCopy(renderer, run.texture.get(), nullptr, &dst);
                                                   }));
  }

  void Evict() {
    if (frame % 600 == 0) {
      for (auto it = sizes.begin(); it != sizes.end();)
        it = it->second.owner.expired() ? sizes.erase(it) : std::next(it);
    }
    if (frame % 60 == 0) {
      for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.lastUsed + kUnusedFrames < frame) {
          textureBytes -= it->second.bytes;
          it = textures.erase(it);
        } else {
          ++it;
        }
      }
    }
    if (textureBytes <= kTextureBudgetBytes) return;
    std::vector<std::pair<std::uint64_t, TextureKey>> byAge;
    byAge.reserve(textures.size());
    for (const auto& [key, entry] : textures) byAge.emplace_back(entry.lastUsed, key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [used, key] : byAge) {
      if (textureBytes <= kTextureBudgetBytes * 3 / 4 || used == frame) break;
      auto it = textures.find(key);
      textureBytes -= it->second.bytes;
      textures.erase(it);
    }
  }
};

int SdlRenderDevice::QuantiseRasterSize(float pixels) {
  if (!(pixels > 0)) return 1;
  const int exact = static_cast<int>(std::ceil(pixels - 1e-3f));
  if (exact <= 64) return std::max(exact, 1);
  // Steps of 2^(1/16) above 64 pixels.
  const double steps = std::ceil(std::log2(static_cast<double>(pixels) / 64.0) * 16.0 - 1e-9);
  const int size = static_cast<int>(std::ceil(64.0 * std::exp2(steps / 16.0) - 1e-6));
  return std::min(std::max(size, exact), kMaxRasterEdge);
}

SdlRenderDevice::SdlRenderDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlRenderDevice::~SdlRenderDevice() = default;

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(int width, int height, const Options& options,
                                                                  std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->surface.reset(
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!impl->surface) {
    if (error) *error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
    return nullptr;
  }
  impl->keepFrames = options.keepFrames;
  impl->text = std::make_unique<SdlText>(nullptr, options.fontDirectory);
  impl->text->InstallMeasure();
  impl->ApplyClip();
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(std::move(impl)));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateForWindow(SDL_Window* window, const Options& options,
                                                                  std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    if (error) *error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  impl->keepFrames = options.keepFrames;
  impl->text = std::make_unique<SdlText>(impl->renderer, options.fontDirectory);
  impl->text->InstallMeasure();
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(std::move(impl)));
}

int SdlRenderDevice::GetWidth() const {
  int w = 0, h = 0;
  impl_->Size(w, h);
  return w;
}

int SdlRenderDevice::GetHeight() const { return impl_->Height(); }

void SdlRenderDevice::BeginFrame() {
  impl_->triangles = 0;
  impl_->texts = 0;
  impl_->offset = {0, 0};
  impl_->clips.clear();
  impl_->ApplyClip();
  impl_->SettleClear();  // a frame left unfinished keeps what it drew
  impl_->blackPending = true;
}

void SdlRenderDevice::Clear(const Rect& area, Color color) {
  Impl& d = *impl_;
  int width = 0, height = 0;
  d.Size(width, height);
  const SDL_Rect rect{static_cast<int>(std::floor(area.x)),
                      static_cast<int>(std::floor(static_cast<float>(height) - area.yMax())),
                      static_cast<int>(std::ceil(area.width)), static_cast<int>(std::ceil(area.height))};
  if (d.blackPending && rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= width && rect.y + rect.h >= height) {
    d.blackPending = false;  // this clear covers everything the black would have
  }
  d.SettleBlack();
  if (d.surface) {
    d.SettleClear();
    d.clearPending = true;
    d.pendingRect = rect;
    d.pendingColor = color;
  } else {
    d.FillOpaque(rect, color);
  }
  d.ApplyClip();
}

void SdlRenderDevice::Draw(const DrawList& list, Vector2 offset) {
  Impl& d = *impl_;
  if (list.Commands().empty()) return;
  d.SettleBlack();
  const int height = d.Height();
  d.offset = offset;
  d.clips.clear();
  d.ApplyClip();
  for (const DrawCommand& cmd : list.Commands()) {
    switch (cmd.kind) {
      case DrawCommand::Kind::PushClip:
        d.clips.push_back(d.clips.empty() ? cmd.rect : d.clips.back().Intersect(cmd.rect));
        d.ApplyClip();
        break;
      case DrawCommand::Kind::PopClip:
        if (!d.clips.empty()) d.clips.pop_back();
        d.ApplyClip();
        break;
      case DrawCommand::Kind::Triangles:
        if (!d.clipEmpty) d.DrawTriangles(cmd, height);
        break;
      case DrawCommand::Kind::Text:
        if (!d.clipEmpty) d.DrawText(cmd, height);
        break;
    }
  }
  // A list that left clips open does not clip the next one.
  d.clips.clear();
  d.ApplyClip();
}

void SdlRenderDevice::EndFrame() {
  Impl& d = *impl_;
  d.SettleClear();
  d.SettleBlack();
  d.stats.frameTriangles = d.triangles;
  d.stats.frameTexts = d.texts;
  if (d.text) d.text->EndFrame();
  if (d.renderer) {
    if (d.keepFrames) {
      // The back buffer is undefined after presenting, so the copy is taken now.
      d.lastFrame.width = GetWidth();
      d.lastFrame.height = GetHeight();
      d.lastFrame.rgba.resize(static_cast<size_t>(d.lastFrame.width) * static_cast<size_t>(d.lastFrame.height) * 4);
      if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, d.lastFrame.rgba.data(),
                               d.lastFrame.width * 4) != 0) {
        d.lastFrame = {};
      }
    }
    SDL_RenderPresent(d.renderer);
  }
  d.Evict();
  ++d.frame;
}

bool SdlRenderDevice::ReadPixels(PixelImage& out) {
  Impl& d = *impl_;
  d.SettleClear();
  if (d.renderer) {
    if (d.lastFrame.width <= 0) return false;
    out = d.lastFrame;
    return true;
  }
  out = PixelsFromSurface(d.surface.get());
  return out.width > 0;
}

RenderDeviceStats SdlRenderDevice::GetStats() const {
  RenderDeviceStats s = impl_->stats;
  s.textRuns = impl_->text ? impl_->text->RunsRendered() : 0;
  return s;
}

void SdlRenderDevice::InstallTextMeasure() {
  if (impl_->text) impl_->text->InstallMeasure();
}

void SdlRenderDevice::ClearCaches() {
  impl_->textures.clear();
  impl_->sizes.clear();
  impl_->textureBytes = 0;
  if (impl_->text) impl_->text->ClearCaches();
}

}  // namespace platform
