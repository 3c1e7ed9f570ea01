#include "platform/backend/soft_raster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/backend/sdl_surface.h"

namespace platform {

namespace {

// 0..255 to 0..256, so 255 multiplies by exactly one.
inline std::uint32_t Scale256(std::uint32_t v) { return v + (v >> 7); }

// Every channel of `word` times k / 256 (k in 0..256), two channels per multiply.
inline std::uint32_t MulWord(std::uint32_t word, std::uint32_t k) {
  const std::uint32_t rb = ((word & 0x00FF00FFu) * k) >> 8;
  const std::uint32_t ag = ((word >> 8) & 0x00FF00FFu) * k;
  return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// Premultiplied `source` over `dest`. Branch-free (opaque and clear sources come out exact),
// so the copy loops vectorise.
inline std::uint32_t Over(std::uint32_t source, std::uint32_t dest) {
  return source + MulWord(dest, 256 - Scale256(source >> 24));
}

// Per-channel factors (0..256) that tint a premultiplied word by a plain colour.
struct Tint {
  std::uint32_t a, r, g, b;
  explicit Tint(SoftColor c)
      : a(Scale256(c.a)), r(Scale256(c.r) * Scale256(c.a) >> 8), g(Scale256(c.g) * Scale256(c.a) >> 8),
        b(Scale256(c.b) * Scale256(c.a) >> 8) {}
  bool Identity() const { return a == 256 && r == 256 && g == 256 && b == 256; }
  std::uint32_t Apply(std::uint32_t w) const {
    return ((w >> 24) * a >> 8) << 24 | (((w >> 16) & 0xFF) * r >> 8) << 16 | (((w >> 8) & 0xFF) * g >> 8) << 8 |
           ((w & 0xFF) * b >> 8);
  }
};

// One row of `count` premultiplied pixels over `dst`, each first tinted by `tint`.
void OverRow(const std::uint32_t* src, std::uint32_t* dst, int count, const Tint& tint) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes: tint the source, then add the destination scaled
  // by what the source leaves uncovered.
  const __m128i zero = _mm_setzero_si128();
  const __m128i factors = _mm_set_epi16(static_cast<short>(tint.a), static_cast<short>(tint.r), static_cast<short>(tint.g),
                                        static_cast<short>(tint.b), static_cast<short>(tint.a), static_cast<short>(tint.r),
                                        static_cast<short>(tint.g), static_cast<short>(tint.b));
  const __m128i full = _mm_set1_epi16(256);
  const bool identity = tint.Identity();
  const __m128i opaque = _mm_set1_epi32(255);
  for (; i + 4 <= count; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Clear blocks leave the target alone and opaque ones replace it, without reading it:
    // most of a sprite is one or the other, and the target is far larger than any cache.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    if (identity && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), opaque)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    if (!identity) {
      sLo = _mm_srli_epi16(_mm_mullo_epi16(sLo, factors), 8);
      sHi = _mm_srli_epi16(_mm_mullo_epi16(sHi, factors), 8);
    }
    // Each pixel's alpha (lane 3 of its four) spread over its lanes, then 256 - Scale256(a).
    __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
    __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
    aLo = _mm_sub_epi16(full, _mm_add_epi16(aLo, _mm_srli_epi16(aLo, 7)));
    aHi = _mm_sub_epi16(full, _mm_add_epi16(aHi, _mm_srli_epi16(aHi, 7)));
    const __m128i dLo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), aLo), 8);
    const __m128i dHi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), aHi), 8);
    const __m128i out = _mm_packus_epi16(_mm_add_epi16(sLo, dLo), _mm_add_epi16(sHi, dHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < count; ++i) dst[i] = Over(tint.Apply(src[i]), dst[i]);
}

inline std::uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
}

struct Vert {
  float x, y, u, v, r, g, b, a;
};

Vert FromSdl(const SDL_Vertex& s) {
  return {s.position.x, s.position.y, s.tex_coord.x, s.tex_coord.y,
          s.color.r / 255.0f, s.color.g / 255.0f, s.color.b / 255.0f, s.color.a / 255.0f};
}

// Positions in 1/256 pixel. Edge values are computed exactly in integers, so the two
// triangles sharing an edge see each pixel centre on it with opposite signs, never both in
// or both out.
constexpr std::int64_t kSub = 256;

struct Fixed {
  std::int64_t x, y;
};

Fixed ToFixed(const Vert& v) {
  return {static_cast<std::int64_t>(std::llround(v.x * kSub)), static_cast<std::int64_t>(std::llround(v.y * kSub))};
}

// Twice the signed area of (from, to, p); positive for p inside a clockwise (y-down) triangle.
inline std::int64_t EdgeAt(const Fixed& from, const Fixed& to, std::int64_t px, std::int64_t py) {
  return (to.x - from.x) * (py - from.y) - (to.y - from.y) * (px - from.x);
}

// Pixels exactly on an edge belong to one of the two triangles sharing it: the one that
// walks the edge downwards (or leftwards when it is level).
bool OwnsTies(const Fixed& from, const Fixed& to) {
  const std::int64_t dy = to.y - from.y, dx = to.x - from.x;
  return dy > 0 || (dy == 0 && dx < 0);
}

struct Premul {
  float a, r, g, b;  // 0..255, colour already times alpha
};

// Each channel of `a` moved toward `b` by t / 256.
inline std::uint32_t LerpWord(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
  const std::uint32_t s = 256 - t;
  const std::uint32_t rb = ((a & 0x00FF00FFu) * s + (b & 0x00FF00FFu) * t) >> 8;
  const std::uint32_t ag = ((a >> 8) & 0x00FF00FFu) * s + ((b >> 8) & 0x00FF00FFu) * t;
  return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// Bilinear with eight-bit weights straight on premultiplied words.
inline std::uint32_t SampleWord(const SoftImage& tex, float u, float v) {
  // Truncation after a large offset floors without a library call (u and v stay near 0..1).
  constexpr int kBias = 1 << 20;
  const int fx = static_cast<int>(u * static_cast<float>(tex.width) * 256.0f + static_cast<float>(kBias)) - kBias - 128;
  const int fy = static_cast<int>(v * static_cast<float>(tex.height) * 256.0f + static_cast<float>(kBias)) - kBias - 128;
  const int ix = fx >> 8, iy = fy >> 8;
  const std::uint32_t tx = static_cast<std::uint32_t>(fx & 255), ty = static_cast<std::uint32_t>(fy & 255);
  const int x0 = std::clamp(ix, 0, tex.width - 1), x1 = std::clamp(ix + 1, 0, tex.width - 1);
  const int y0 = std::clamp(iy, 0, tex.height - 1), y1 = std::clamp(iy + 1, 0, tex.height - 1);
  const std::uint32_t* r0 = &tex.argb[static_cast<size_t>(y0) * static_cast<size_t>(tex.width)];
  const std::uint32_t* r1 = &tex.argb[static_cast<size_t>(y1) * static_cast<size_t>(tex.width)];
  return LerpWord(LerpWord(r0[x0], r0[x1], tx), LerpWord(r1[x0], r1[x1], tx), ty);
}

inline std::uint32_t Pack(const Premul& c) {
  auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
  std::uint32_t a = ch(c.a);
  // Rounding must not leave a colour channel above its alpha.
  auto col = [a, &ch](float v) { return std::min(ch(v), a); };
  return a << 24 | col(c.r) << 16 | col(c.g) << 8 | col(c.b);
}

// What a triangle blends across its pixels.
struct Attributes {
  float u, v, r, g, b, a;
  void Advance(const Attributes& d) {
    u += d.u;
    v += d.v;
    r += d.r;
    g += d.g;
    b += d.b;
    a += d.a;
  }
};

Attributes Interpolate(const Vert& a, const Vert& b, const Vert& c, float la, float lb, float lc) {
  return {a.u * la + b.u * lb + c.u * lc, a.v * la + b.v * lb + c.v * lc, a.r * la + b.r * lb + c.r * lc,
          a.g * la + b.g * lb + c.g * lc, a.b * la + b.b * lb + c.b * lc, a.a * la + b.a * lb + c.a * lc};
}

void Triangle(SDL_Surface* target, const SDL_Rect& clip, const SoftImage* tex, Vert a, Vert b, Vert c) {
  Fixed fa = ToFixed(a), fb = ToFixed(b), fc = ToFixed(c);
  std::int64_t area = EdgeAt(fa, fb, fc.x, fc.y);
  if (area == 0) return;
  if (area < 0) {
    std::swap(b, c);
    std::swap(fb, fc);
    area = -area;
  }
  const int x0 = std::max(clip.x, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(clip.y, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  if (x0 > x1 || y0 > y1) return;
  const bool tieA = OwnsTies(fb, fc), tieB = OwnsTies(fc, fa), tieC = OwnsTies(fa, fb);
  const float inv = 1.0f / static_cast<float>(area);
  const bool textured = tex && !tex->Empty();
  // Along a row each edge value changes by a fixed step per pixel, and so does every
  // attribute.
  const std::int64_t stepA = -(fc.y - fb.y) * kSub, stepB = -(fa.y - fc.y) * kSub, stepC = -(fb.y - fa.y) * kSub;
  const Attributes step = Interpolate(a, b, c, static_cast<float>(stepA) * inv, static_cast<float>(stepB) * inv,
                                      static_cast<float>(stepC) * inv);
  // A sprite quad has one colour at every corner: its tint is worked out once, not per pixel.
  const bool uniformTint = textured && a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b &&
                           a.b == c.b && a.a == b.a && a.a == c.a;
  auto toByte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const Tint tint(SoftColor{toByte(a.r), toByte(a.g), toByte(a.b), toByte(a.a)});

  for (int y = y0; y <= y1; ++y) {
    const std::int64_t py = y * kSub + kSub / 2;
    const std::int64_t startX = x0 * kSub + kSub / 2;
    const std::int64_t rowA = EdgeAt(fb, fc, startX, py), rowB = EdgeAt(fc, fa, startX, py),
                       rowC = EdgeAt(fa, fb, startX, py);
    // The span where all three edges can be non-negative (a pixel wider each way; the exact
    // test below decides).
    double lo = x0, hi = x1;
    const std::int64_t rows[3] = {rowA, rowB, rowC}, steps[3] = {stepA, stepB, stepC};
    for (int e = 0; e < 3; ++e) {
      if (steps[e] == 0) {
        if (rows[e] < 0) hi = lo - 1;
      } else if (steps[e] > 0) {
        lo = std::max(lo, x0 + std::floor(-static_cast<double>(rows[e]) / static_cast<double>(steps[e])) - 1);
      } else {
        hi = std::min(hi, x0 + std::ceil(-static_cast<double>(rows[e]) / static_cast<double>(steps[e])) + 1);
      }
    }
    if (lo > hi) continue;
    std::uint32_t* row = Row(target, y);
    const int first = static_cast<int>(lo), last = static_cast<int>(hi);
    const std::int64_t skip = first - x0;
    std::int64_t wa = rowA + stepA * skip, wb = rowB + stepB * skip, wc = rowC + stepC * skip;
    // Attributes are affine along the row: start values and steps per pixel.
    Attributes at = Interpolate(a, b, c, static_cast<float>(wa) * inv, static_cast<float>(wb) * inv,
                                static_cast<float>(wc) * inv);
    for (int x = first; x <= last; ++x, wa += stepA, wb += stepB, wc += stepC, at.Advance(step)) {
      if (wa < 0 || wb < 0 || wc < 0) continue;
      if ((wa == 0 && !tieA) || (wb == 0 && !tieB) || (wc == 0 && !tieC)) continue;
      if (uniformTint) {
        row[x] = Over(tint.Apply(SampleWord(*tex, at.u, at.v)), row[x]);
        continue;
      }
      const float va = std::clamp(at.a, 0.0f, 1.0f);
      if (textured) {
        // The vertex colour tints the sample: factors 0..256 per channel.
        const std::uint32_t ka = static_cast<std::uint32_t>(va * 256.0f + 0.5f);
        const std::uint32_t sample = SampleWord(*tex, at.u, at.v);
        const std::uint32_t sa = (sample >> 24) * ka >> 8;
        if (sa == 0) continue;
        auto channel = [&](int shift, float factor) {
          const std::uint32_t k = static_cast<std::uint32_t>(std::clamp(factor, 0.0f, 1.0f) * va * 256.0f + 0.5f);
          return ((sample >> shift) & 0xFF) * k >> 8;
        };
        row[x] = Over(sa << 24 | channel(16, at.r) << 16 | channel(8, at.g) << 8 | channel(0, at.b), row[x]);
      } else {
        const Premul s{va * 255, at.r * va * 255, at.g * va * 255, at.b * va * 255};
        if (s.a < 0.5f) continue;
        row[x] = Over(Pack(s), row[x]);
      }
    }
  }
}

}  // namespace

SoftImage ToSoftImage(SDL_Surface* surface) {
  SoftImage out;
  if (!surface) return out;
  SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted) return out;
  out.width = converted->w;
  out.height = converted->h;
  out.argb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const std::uint32_t* src = Row(converted.get(), y);
    std::uint32_t* dst = &out.argb[static_cast<size_t>(y) * static_cast<size_t>(out.width)];
    for (int x = 0; x < out.width; ++x) {
      const std::uint32_t p = src[x];
      const std::uint32_t a = p >> 24;
      dst[x] = a == 255 ? p : (a << 24) | (MulWord(p, Scale256(a)) & 0x00FFFFFFu);
    }
  }
  return out;
}

void SoftBlit(SDL_Surface* target, const SDL_Rect& clip, const SoftImage& source, int x, int y, SoftColor tint) {
  if (source.Empty()) return;
  const SDL_Rect placed{x, y, source.width, source.height};
  SDL_Rect bounds{0, 0, target->w, target->h}, visible, area;
  if (!SDL_IntersectRect(&clip, &bounds, &visible) || !SDL_IntersectRect(&placed, &visible, &area)) return;
  const Tint t(tint);
  for (int row = area.y; row < area.y + area.h; ++row) {
    const std::uint32_t* src = &source.argb[static_cast<size_t>(row - y) * static_cast<size_t>(source.width) +
                                            static_cast<size_t>(area.x - x)];
    OverRow(src, Row(target, row) + area.x, area.w, t);
  }
}

void SoftFill(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect, SoftColor color) {
  SDL_Rect bounds{0, 0, target->w, target->h}, visible, area;
  if (!SDL_IntersectRect(&clip, &bounds, &visible) || !SDL_IntersectRect(&rect, &visible, &area)) return;
  const std::vector<std::uint32_t> line(static_cast<size_t>(area.w), Tint(color).Apply(0xFFFFFFFFu));
  const Tint none(SoftColor{});
  for (int row = area.y; row < area.y + area.h; ++row) OverRow(line.data(), Row(target, row) + area.x, area.w, none);
}

void SoftDrawTriangles(SDL_Surface* target, const SDL_Rect& clip, const SoftImage* texture,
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
