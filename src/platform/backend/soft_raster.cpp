#include "platform/backend/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

struct Vert {
  float x, y, u, v, r, g, b, a;
};

Vert FromSdl(const SDL_Vertex& s) {
  return {s.position.x, s.position.y, s.tex_coord.x, s.tex_coord.y,
          s.color.r / 255.0f, s.color.g / 255.0f, s.color.b / 255.0f, s.color.a / 255.0f};
}

// Twice the signed area of (from, to, p); positive when p lies to the right of from->to in
// a y-down frame for clockwise triangles.
float EdgeAt(const Vert& from, const Vert& to, float px, float py) {
  return (to.x - from.x) * (py - from.y) - (to.y - from.y) * (px - from.x);
}

// Pixels exactly on an edge belong to one of the two triangles sharing it: the one that
// walks the edge downwards (or leftwards when it is level).
bool OwnsTies(const Vert& from, const Vert& to) {
  const float dy = to.y - from.y, dx = to.x - from.x;
  return dy > 0 || (dy == 0 && dx < 0);
}

struct Sample {
  float r, g, b, a;
};

// Bilinear, in premultiplied space so transparent texels do not darken the edges.
Sample SampleBilinear(const PixelImage& tex, float u, float v) {
  const float fx = u * static_cast<float>(tex.width) - 0.5f;
  const float fy = v * static_cast<float>(tex.height) - 0.5f;
  const float flx = std::floor(fx), fly = std::floor(fy);
  const float tx = fx - flx, ty = fy - fly;
  auto clampX = [&tex](int x) { return std::clamp(x, 0, tex.width - 1); };
  auto clampY = [&tex](int y) { return std::clamp(y, 0, tex.height - 1); };
  const int x0 = clampX(static_cast<int>(flx)), x1 = clampX(static_cast<int>(flx) + 1);
  const int y0 = clampY(static_cast<int>(fly)), y1 = clampY(static_cast<int>(fly) + 1);
  float r = 0, g = 0, b = 0, a = 0;
  auto add = [&](int x, int y, float w) {
    const std::uint8_t* p = &tex.rgba[(static_cast<size_t>(y) * static_cast<size_t>(tex.width) + static_cast<size_t>(x)) * 4];
    const float pa = p[3] * w;
    r += p[0] * pa;
    g += p[1] * pa;
    b += p[2] * pa;
    a += pa;
  };
  add(x0, y0, (1 - tx) * (1 - ty));
  add(x1, y0, tx * (1 - ty));
  add(x0, y1, (1 - tx) * ty);
  add(x1, y1, tx * ty);
  if (a <= 0) return {0, 0, 0, 0};
  return {r / a / 255.0f, g / a / 255.0f, b / a / 255.0f, a / 255.0f};
}

void Blend(std::uint32_t& dst, float r, float g, float b, float a) {
  const float dr = ((dst >> 16) & 0xFF) / 255.0f, dg = ((dst >> 8) & 0xFF) / 255.0f, db = (dst & 0xFF) / 255.0f;
  const float da = (dst >> 24) / 255.0f;
  const float k = 1 - a;
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  dst = byte(a + da * k) << 24 | byte(r * a + dr * k) << 16 | byte(g * a + dg * k) << 8 | byte(b * a + db * k);
}

void Triangle(SDL_Surface* target, const SDL_Rect& clip, const PixelImage* tex, Vert a, Vert b, Vert c) {
  float area = EdgeAt(a, b, c.x, c.y);
  if (std::abs(area) < 1e-6f) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  const int x0 = std::max(clip.x, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(clip.y, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  if (x0 > x1 || y0 > y1) return;
  const bool tieA = OwnsTies(b, c), tieB = OwnsTies(c, a), tieC = OwnsTies(a, b);
  const float inv = 1.0f / area;
  const bool textured = tex && tex->width > 0 && tex->height > 0;

  // Each edge value is linear along a row: w(x) = w(px0) + slope * (x - x0). Only the span
  // where all three can be non-negative is visited.
  struct EdgeRow {
    const Vert* from;
    const Vert* to;
    bool tie;
  };
  const EdgeRow edges[3] = {{&b, &c, tieA}, {&c, &a, tieB}, {&a, &b, tieC}};
  for (int y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
    for (const EdgeRow& e : edges) {
      const float slope = -(e.to->y - e.from->y);
      const float at0 = EdgeAt(*e.from, *e.to, static_cast<float>(x0) + 0.5f, py);
      if (slope == 0) {
        if (at0 < 0) hi = lo - 1;
      } else if (slope > 0) {
        lo = std::max(lo, static_cast<float>(x0) + std::floor(-at0 / slope));
      } else {
        hi = std::min(hi, static_cast<float>(x0) + std::ceil(-at0 / slope));
      }
    }
    if (lo > hi) continue;
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                 static_cast<size_t>(y) * static_cast<size_t>(target->pitch));
    for (int x = static_cast<int>(lo); x <= static_cast<int>(hi); ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float wa = EdgeAt(b, c, px, py), wb = EdgeAt(c, a, px, py), wc = EdgeAt(a, b, px, py);
      if (wa < 0 || wb < 0 || wc < 0) continue;
      if ((wa == 0 && !tieA) || (wb == 0 && !tieB) || (wc == 0 && !tieC)) continue;
      const float la = wa * inv, lb = wb * inv, lc = wc * inv;
      float r = a.r * la + b.r * lb + c.r * lc;
      float g = a.g * la + b.g * lb + c.g * lc;
      float bl = a.b * la + b.b * lb + c.b * lc;
      float al = a.a * la + b.a * lb + c.a * lc;
      if (textured) {
        const Sample s = SampleBilinear(*tex, a.u * la + b.u * lb + c.u * lc, a.v * la + b.v * lb + c.v * lc);
        r *= s.r;
        g *= s.g;
        bl *= s.b;
        al *= s.a;
      }
      if (al <= 0.5f / 255.0f) continue;
      Blend(row[x], r, g, bl, std::min(al, 1.0f));
    }
  }
}

}  // namespace

void SoftDrawTriangles(SDL_Surface* target, const SDL_Rect& clip, const PixelImage* texture,
                       const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
  SDL_Rect bounds{0, 0, target->w, target->h};
  SDL_Rect area;
  if (!SDL_IntersectRect(&clip, &bounds, &area)) return;
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
    Triangle(target, area, texture, FromSdl(vertices[ia]), FromSdl(vertices[ib]), FromSdl(vertices[ic]));
  }
}

}  // namespace platform
