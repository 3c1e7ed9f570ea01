#include "platform/backend/soft_raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The wide path is compiled for AVX2 whatever the build's flags, and used only where the
// processor has it; GCC and clang both know the target attribute.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define REELHAND_RASTER_WIDE 1
#include <immintrin.h>
#else
#define REELHAND_RASTER_WIDE 0
#endif

#include "platform/backend/sdl_surface.h"

#if defined(__GNUC__) || defined(__clang__)
#define REELHAND_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define REELHAND_ALWAYS_INLINE inline
#endif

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
      : a(Scale256(c.a)),
        r(Scale256(c.r) * Scale256(c.a) >> 8),
        g(Scale256(c.g) * Scale256(c.a) >> 8),
        b(Scale256(c.b) * Scale256(c.a) >> 8) {}
  bool Identity() const { return a == 256 && r == 256 && g == 256 && b == 256; }
  std::uint32_t Apply(std::uint32_t w) const {
    return ((w >> 24) * a >> 8) << 24 | (((w >> 16) & 0xFF) * r >> 8) << 16 | (((w >> 8) & 0xFF) * g >> 8) << 8 |
           ((w & 0xFF) * b >> 8);
  }
};

// One row of `count` premultiplied pixels over `dst`, each first tinted by `tint`. Always
// inlined: a caller walking many short rows then sets up the tint's lanes once, not per row.
REELHAND_ALWAYS_INLINE void OverRow(const std::uint32_t* src, std::uint32_t* dst, int count, const Tint& tint) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes: tint the source, then add the destination scaled
  // by what the source leaves uncovered.
  const __m128i zero = _mm_setzero_si128();
  const __m128i factors = _mm_set_epi16(
      static_cast<short>(tint.a), static_cast<short>(tint.r), static_cast<short>(tint.g), static_cast<short>(tint.b),
      static_cast<short>(tint.a), static_cast<short>(tint.r), static_cast<short>(tint.g), static_cast<short>(tint.b));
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
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                          static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
}

struct Vert {
  float x, y, u, v, r, g, b, a;
};

Vert FromSdl(const SDL_Vertex& s) {
  return {s.position.x,       s.position.y,       s.tex_coord.x,      s.tex_coord.y,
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

// Bilinear with eight-bit weights straight on premultiplied words, the edge texels repeated
// beyond the picture.
inline std::uint32_t SampleWord(const SoftImage& tex, float u, float v) {
  // Truncation after a large offset floors without a library call (u and v stay near 0..1).
  constexpr int kBias = 1 << 20;
  const int fx = static_cast<int>(u * static_cast<float>(tex.width) * 256.0f + static_cast<float>(kBias)) - kBias - 128;
  const int fy =
      static_cast<int>(v * static_cast<float>(tex.height) * 256.0f + static_cast<float>(kBias)) - kBias - 128;
  const int ix = fx >> 8, iy = fy >> 8;
  const std::uint32_t tx = static_cast<std::uint32_t>(fx & 255), ty = static_cast<std::uint32_t>(fy & 255);
  const int x0 = std::clamp(ix, 0, tex.width - 1), x1 = std::clamp(ix + 1, 0, tex.width - 1);
  const std::uint32_t* r0 = tex.Row(std::clamp(iy, 0, tex.height - 1));
  const std::uint32_t* r1 = tex.Row(std::clamp(iy + 1, 0, tex.height - 1));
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
  // A flat triangle of one colour (rope pieces, dashes, stroke joints) blends one word over
  // each row's run of covered pixels, found at its two ends.
  const bool flatColour = !textured && a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b &&
                          a.b == c.b && a.a == b.a && a.a == c.a;
  const float flatAlpha = std::clamp(a.a, 0.0f, 1.0f);
  const Premul flatPremul{flatAlpha * 255, a.r * flatAlpha * 255, a.g * flatAlpha * 255, a.b * flatAlpha * 255};
  if (flatColour && flatPremul.a < 0.5f) return;
  const std::uint32_t flatWord = flatColour ? Pack(flatPremul) : 0;
  thread_local std::vector<std::uint32_t> flatLine;
  const Tint plain(SoftColor{});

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
    if (flatColour) {
      auto covered = [&](int x) {
        const std::int64_t ea = wa + stepA * (x - first), eb = wb + stepB * (x - first), ec = wc + stepC * (x - first);
        return ea >= 0 && eb >= 0 && ec >= 0 && (ea != 0 || tieA) && (eb != 0 || tieB) && (ec != 0 || tieC);
      };
      // The covered pixels of a row of a triangle are one run.
      int from = first, to = last;
      while (from <= to && !covered(from)) ++from;
      while (to >= from && !covered(to)) --to;
      if (from > to) continue;
      const size_t n = static_cast<size_t>(to - from + 1);
      if (flatLine.size() < n || flatLine[0] != flatWord) flatLine.assign(std::max(n, flatLine.size()), flatWord);
      OverRow(flatLine.data(), row + from, static_cast<int>(n), plain);
      continue;
    }
    Attributes at =
        Interpolate(a, b, c, static_cast<float>(wa) * inv, static_cast<float>(wb) * inv, static_cast<float>(wc) * inv);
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

// The bilinear blend of four neighbouring texels (top-left, top-right, bottom-left,
// bottom-right) with seven-bit weights `tx` across and `ty` down (0..127): per channel, left and
// right summed exactly, then top and bottom, rounded down from 1/128 and 1/16384 of a level
// with half of the first added. The wide path gets the same from its byte multiply-adds. Four
// equal texels give their own colour exactly, and a colour never ends above its alpha.
inline std::uint32_t Bilinear(std::uint32_t t00, std::uint32_t t01, std::uint32_t t10, std::uint32_t t11, int tx,
                              int ty) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // Top pair and bottom pair widened to 16-bit lanes, left texel low, and weighed across.
  const __m128i texels =
      _mm_set_epi32(static_cast<int>(t11), static_cast<int>(t10), static_cast<int>(t01), static_cast<int>(t00));
  const auto wx = static_cast<short>(tx), wx0 = static_cast<short>(128 - tx);
  const __m128i across = _mm_set_epi16(wx, wx, wx, wx, wx0, wx0, wx0, wx0);
  const __m128i mt = _mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), across);
  const __m128i mb = _mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), across);
  // The row sums (at most 128 * 255, so signed 16-bit lanes hold them), top and bottom of each
  // channel side by side, then weighed down and summed in 32 bits.
  const __m128i rows = _mm_add_epi16(_mm_unpacklo_epi64(mt, mb), _mm_unpackhi_epi64(mt, mb));
  const __m128i pairs = _mm_unpacklo_epi16(rows, _mm_unpackhi_epi64(rows, rows));
  const auto wy = static_cast<short>(ty), wy0 = static_cast<short>(128 - ty);
  const __m128i sums = _mm_madd_epi16(pairs, _mm_set_epi16(wy, wy0, wy, wy0, wy, wy0, wy, wy0));
  const __m128i out = _mm_srli_epi32(_mm_add_epi32(sums, _mm_set1_epi32(64)), 14);
  const __m128i words = _mm_packs_epi32(out, out);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    auto channel = [shift](std::uint32_t word) { return static_cast<int>((word >> shift) & 255u); };
    const int top = (128 - tx) * channel(t00) + tx * channel(t01);
    const int bottom = (128 - tx) * channel(t10) + tx * channel(t11);
    out |= static_cast<std::uint32_t>((top * (128 - ty) + bottom * ty + 64) >> 14) << shift;
  }
  return out;
#endif
}

// floor(n / d) for d > 0.
inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// floor(n / d) for d > 0 while n moves by a fixed step from one row to the next: exact, with
// one add and one compare a row instead of a division.
struct FloorWalk {
  std::int64_t quotient = 0, remainder = 0, divisor = 1, stepQuotient = 0, stepRemainder = 0;
  FloorWalk() = default;
  FloorWalk(std::int64_t n, std::int64_t d, std::int64_t step)
      : quotient(FloorDiv(n, d)), divisor(d), stepQuotient(FloorDiv(step, d)) {
    remainder = n - quotient * d;
    stepRemainder = step - stepQuotient * d;
  }
  // Without a branch: whether the remainder carries is as good as random from row to row.
  void Next() {
    remainder += stepRemainder;
    const std::int64_t carry = remainder >= divisor ? 1 : 0;
    quotient += stepQuotient + carry;
    remainder -= divisor & -carry;
  }
};

// One axis of the inverse map, row by row: the texel position at pixel x of row k is
// at + k * rowStep + step * x, wanted in [lo, hi). Along each row that holds for x in
// [First(), Last()], worked out exactly in integers.
class RowAxis {
 public:
  RowAxis(std::int64_t at, std::int64_t step, std::int64_t rowStep, std::int64_t lo, std::int64_t hi)
      : at_(at), step_(step), rowStep_(rowStep), lo_(lo), hi_(hi) {
    // step * x >= lo - at and step * x <= hi - 1 - at, solved for x; a negative step swaps
    // which bound is the first pixel and which the last.
    if (step > 0) {
      first_ = FloorWalk(lo - at + step - 1, step, -rowStep);  // ceil((lo - at) / step)
      last_ = FloorWalk(hi - 1 - at, step, -rowStep);
    } else if (step < 0) {
      first_ = FloorWalk(at - hi + 1 - step - 1, -step, rowStep);  // ceil((at - hi + 1) / -step)
      last_ = FloorWalk(at - lo, -step, rowStep);
    }
  }
  /// The first and last pixel of the current row inside, first > last for none.
  std::int64_t First() const {
    if (step_ != 0) return first_.quotient;
    return Level() ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  std::int64_t Last() const {
    if (step_ != 0) return last_.quotient;
    return Level() ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  void NextRow() {
    at_ += rowStep_;
    first_.Next();
    last_.Next();
  }

 private:
  // With no step along the row, the whole row is in or out.
  bool Level() const { return at_ >= lo_ && at_ < hi_; }
  std::int64_t at_, step_, rowStep_, lo_, hi_;
  FloorWalk first_, last_;
};

// Texel positions in 1/65536 texel.
constexpr int kTexelBits = 16;
constexpr double kTexelUnit = 1 << kTexelBits;

// One row's run of a placed picture: `count` pixels from `dst`, the sample point starting at
// (s, t) in bordered texels (16 fraction bits, half a texel added, so the whole part is the
// top-left tap). Every tap of every pixel lies inside the bordered picture.
struct Span {
  std::uint32_t* dst;
  int count;
  std::int32_t s, t;
  /// Pixels from `dst` to the end of the target's row, at least `count`.
  int room;
};

#if REELHAND_RASTER_WIDE
// Eight pixels at a time with AVX2 where the processor has it (checked once at run time): one
// colour where the eight fall in a flat square of the picture, else each pixel's four taps
// fetched in one load and blended with the same arithmetic as Bilinear; then clear pixels
// skipped, opaque ones stored and the rest blended over the target. A row's last few pixels
// never change what lies past its span.
//
// The blend over the target works on words split in two: red and blue (word & 0x00FF00FF),
// alpha and green (the word shifted down a byte in 16-bit lanes), each channel alone in a
// 16-bit lane, so every multiply covers two channels of eight pixels with no unpacking.

// How many rows ahead SpansWide asks for the target's pixels.
constexpr size_t kPrefetchRows = 3;

// What every group of eight pixels of one placed picture shares, worked out once per picture.
struct WideSetup {
  const std::uint32_t* words;
  const std::uint8_t* squares;
  int stride;
  // Whether row numbers and the stride both fit 15 bits (any picture up to 32765 texels a
  // side): one 16-bit multiply-add then makes their product, cheaper than a 32-bit multiply on
  // many processors.
  bool narrow;
  std::uint32_t dsu, dtu;
  // Eight pixels' smallest positions, from the first lane's: the last lane's where the step
  // goes down. Their box spans at most `wholeBox` texels each way.
  std::uint32_t sLow, tLow;
  int wholeBox;
  const std::uint64_t* pairs;
  __m256i lane, strideV, evenBytes, oddBytes, full, low8, tintRB, tintAG;
  // For SampleEight: 128 in each 16-bit lane, the weight down's bits, 0x80 in each byte, and
  // shuffles that copy the low 16 bits of lanes 0, 1 (spreadA) or 2, 3 (spreadB) of each half
  // over the four channels of a pixel.
  __m256i w128, high7, bias, spreadA, spreadB;
};

// The tap pairs of texels a, b (low half) and c, d (high half) of `pairs`. Plain loads build
// them faster than a gather does on processors whose gathers are slow.
__attribute__((target("avx2"))) inline __m256i FourPairs(const std::uint64_t* pairs, int a, int b, int c, int d) {
  auto two = [pairs](int x, int y) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pairs + x));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(pairs + y)));
  };
  return _mm256_inserti128_si256(_mm256_castsi128_si256(two(a, b)), two(c, d), 1);
}

// The bilinear samples of eight pixels at positions `sv`, `tv`, with the arithmetic of
// Bilinear. Each pixel's tap pairs come in one load a row, pixels 0, 1, 4, 5 in one vector and
// 2, 3, 6, 7 in another; one byte multiply-add per vector blends left with right. Lanes outside
// `live` (a short run's end; kWhole has none) read the first lane's taps, always inside the
// picture.
template <bool kWhole>
__attribute__((target("avx2"), always_inline)) inline __m256i SampleEight(const WideSetup& k, __m256i sv, __m256i tv,
                                                                          __m256i live) {
  const __m256i rows = _mm256_srli_epi32(tv, kTexelBits);
  const __m256i at =
      _mm256_add_epi32(k.narrow ? _mm256_madd_epi16(rows, k.strideV) : _mm256_mullo_epi32(rows, k.strideV),
                       _mm256_srli_epi32(sv, kTexelBits));
  __m256i safeAt = at;
  if constexpr (!kWhole) safeAt = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(at, _mm256_setzero_si256()), at, live);
  alignas(32) int o[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(o), safeAt);
  // Each pixel's weights across as the bytes (128 - x, x) in the low half of its lane, x the
  // top seven bits of the position's fraction; spread over the four channels of its pair.
  const __m256i fx = _mm256_srli_epi16(sv, kTexelBits - 7);
  const __m256i wx = _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(fx, 8), fx), k.w128);
  const __m256i wxA = _mm256_shuffle_epi8(wx, k.spreadA), wxB = _mm256_shuffle_epi8(wx, k.spreadB);
  const std::uint64_t* below = k.pairs + k.stride;
  const __m256i topA = _mm256_maddubs_epi16(wxA, FourPairs(k.pairs, o[0], o[1], o[4], o[5]));
  const __m256i bottomA = _mm256_maddubs_epi16(wxA, FourPairs(below, o[0], o[1], o[4], o[5]));
  const __m256i topB = _mm256_maddubs_epi16(wxB, FourPairs(k.pairs, o[2], o[3], o[6], o[7]));
  const __m256i bottomB = _mm256_maddubs_epi16(wxB, FourPairs(below, o[2], o[3], o[6], o[7]));
  // The weight down times 256 (a rounding high multiply by it is a rounded * weight / 128),
  // spread over each pixel's four channels.
  const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(tv, 1), k.high7);
  const __m256i blendA =
      _mm256_add_epi16(topA, _mm256_mulhrs_epi16(_mm256_sub_epi16(bottomA, topA), _mm256_shuffle_epi8(wy, k.spreadA)));
  const __m256i blendB =
      _mm256_add_epi16(topB, _mm256_mulhrs_epi16(_mm256_sub_epi16(bottomB, topB), _mm256_shuffle_epi8(wy, k.spreadB)));
  // Back to bytes: the packing puts pixels 0 to 3 in the low half and 4 to 7 in the high one.
  return _mm256_xor_si256(_mm256_packs_epi16(_mm256_srai_epi16(blendA, 7), _mm256_srai_epi16(blendB, 7)), k.bias);
}

// Eight pixels from `out` (kWhole), or the first `left` of them: sampled, tinted (kTinted) and
// laid over the target. `s`, `t` are the first lane's position in plain integers, wrapping
// like the lanes. `plainAccess`: whether the target's row goes on for eight pixels from `out`,
// so a short run may be read and written whole (its lanes past the end are clear and blend to
// what is there already; plain loads and stores are far cheaper than masked ones on some
// processors).
template <bool kTinted, bool kWhole>
__attribute__((target("avx2"), always_inline)) inline void DrawEight(const WideSetup& k, std::uint32_t* out, __m256i sv,
                                                                     __m256i tv, std::uint32_t s, std::uint32_t t,
                                                                     int left, bool plainAccess) {
  // The positions move in a straight line, so the top-left taps of these pixels lie in the box
  // between the first live lane's and the last's. Where that box is one flat square of the
  // picture every sample is its colour: no taps to fetch, no blend to work out. For eight
  // pixels the box's corner is a fixed lane's and its sides are at most `wholeBox`; a shorter
  // run works them out from its own last lane.
  __m256i live = _mm256_set1_epi32(-1);
  size_t corner;
  int box;
  if constexpr (kWhole) {
    corner = static_cast<size_t>(static_cast<int>(t + k.tLow) >> kTexelBits) * static_cast<size_t>(k.stride) +
             static_cast<size_t>(static_cast<int>(s + k.sLow) >> kTexelBits);
    box = k.wholeBox;
  } else {
    live = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), k.lane);
    const std::uint32_t lastLane = static_cast<std::uint32_t>(left - 1);
    int sA = static_cast<int>(s) >> kTexelBits, sB = static_cast<int>(s + lastLane * k.dsu) >> kTexelBits;
    int tA = static_cast<int>(t) >> kTexelBits, tB = static_cast<int>(t + lastLane * k.dtu) >> kTexelBits;
    if (sA > sB) std::swap(sA, sB);
    if (tA > tB) std::swap(tA, tB);
    corner = static_cast<size_t>(tA) * static_cast<size_t>(k.stride) + static_cast<size_t>(sA);
    box = std::max(sB - sA, tB - tA);
  }
  __m256i c;
  if (k.squares[corner] > box) {
    // A flat block's colour is its top-left texel's: read from the pixels, so drawing touches
    // few of the picture's arrays and more of them stays in cache. Clear and opaque are told
    // apart on the one word.
    const std::uint32_t colour = k.words[corner];
    if (colour == 0) return;
    c = _mm256_set1_epi32(static_cast<int>(colour));
    if constexpr (!kTinted && kWhole) {
      if (colour >> 24 == 255) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), c);  // all opaque: the target unread
        return;
      }
    }
    if constexpr (!kWhole) c = _mm256_and_si256(c, live);
  } else {
    // Every other run takes the full blend; a flat block blends to its own colour exactly, so
    // runs that are partly flat need no care.
    c = SampleEight<kWhole>(k, sv, tv, live);
    if constexpr (!kWhole) c = _mm256_and_si256(c, live);
    if (_mm256_testz_si256(c, c)) return;  // all clear
    if constexpr (!kTinted && kWhole) {
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(c, 24), k.low8)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), c);
        return;
      }
    }
  }
  if constexpr (kTinted) {
    const __m256i rb = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(c, k.evenBytes), k.tintRB), 8);
    const __m256i ag = _mm256_and_si256(_mm256_mullo_epi16(_mm256_srli_epi16(c, 8), k.tintAG), k.oddBytes);
    c = _mm256_or_si256(rb, ag);
  }
  int* words = reinterpret_cast<int*>(out);
  const __m256i d =
      plainAccess ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words)) : _mm256_maskload_epi32(words, live);
  // What the source leaves uncovered, 256 - Scale256(alpha), in both halves of each lane.
  const __m256i alpha = _mm256_srli_epi32(c, 24);
  const __m256i uncovered = _mm256_sub_epi32(k.full, _mm256_add_epi32(alpha, _mm256_srli_epi32(alpha, 7)));
  const __m256i uncovered2 = _mm256_or_si256(uncovered, _mm256_slli_epi32(uncovered, 16));
  const __m256i rb = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, k.evenBytes), uncovered2), 8);
  const __m256i ag = _mm256_and_si256(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), uncovered2), k.oddBytes);
  const __m256i result = _mm256_adds_epu8(c, _mm256_or_si256(rb, ag));
  if (plainAccess) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), result);
  } else {
    _mm256_maskstore_epi32(words, live, result);
  }
}

// Made once for plain and once for tinted drawing, so the pixel loop carries neither the test
// nor the tint's registers where it has no tint; a span's whole groups of eight run in a loop
// of their own, its last few pixels after it.
template <bool kTinted>
__attribute__((target("avx2"))) void SpansWideAs(const SoftImage& tex, const Span* spans, size_t spanCount,
                                                 std::int32_t ds, std::int32_t dt, const Tint& tint) {
  WideSetup k;
  k.words = tex.argb.data();
  k.squares = tex.flatSquares.data();
  k.stride = tex.stride;
  k.narrow = tex.stride < 32768 && tex.height + 2 < 32768;
  k.dsu = static_cast<std::uint32_t>(ds);
  k.dtu = static_cast<std::uint32_t>(dt);
  k.sLow = ds < 0 ? k.dsu * 7u : 0u;
  k.tLow = dt < 0 ? k.dtu * 7u : 0u;
  k.wholeBox =
      static_cast<int>((7 * static_cast<std::int64_t>(std::max(std::abs(ds), std::abs(dt)))) >> kTexelBits) + 1;
  k.lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  k.strideV = _mm256_set1_epi32(tex.stride);
  k.evenBytes = _mm256_set1_epi32(0x00FF00FF);
  k.oddBytes = _mm256_set1_epi32(static_cast<int>(0xFF00FF00u));
  k.pairs = tex.taps.data();
  k.high7 = _mm256_set1_epi32(127 << 8);
  k.w128 = _mm256_set1_epi16(128);
  k.bias = _mm256_set1_epi8(static_cast<char>(0x80));
  k.spreadA =
      _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
  k.spreadB = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8, 9, 8, 9, 12, 13,
                               12, 13, 12, 13, 12, 13);
  k.full = _mm256_set1_epi32(256);
  k.low8 = _mm256_set1_epi32(255);
  k.tintRB = _mm256_set1_epi32(static_cast<int>(tint.r << 16 | tint.b));
  k.tintAG = _mm256_set1_epi32(static_cast<int>(tint.a << 16 | tint.g));
  const __m256i sLanes = _mm256_mullo_epi32(k.lane, _mm256_set1_epi32(ds)),
                tLanes = _mm256_mullo_epi32(k.lane, _mm256_set1_epi32(dt));
  // Eight steps may pass int's range (only past a short span's end, in lanes left unused): they
  // wrap, as the vector lanes do, instead of overflowing.
  const std::uint32_t s8u = k.dsu * 8u, t8u = k.dtu * 8u;
  const __m256i s8 = _mm256_set1_epi32(static_cast<int>(s8u)), t8 = _mm256_set1_epi32(static_cast<int>(t8u));
  for (size_t n = 0; n < spanCount; ++n) {
    const Span& span = spans[n];
    if (n + kPrefetchRows < spanCount) {
      // The target is far larger than any cache and the rows below are a pitch apart, beyond
      // what the processor guesses: ask for the pixels a later row will blend with, early
      // enough to arrive in time.
      const Span& next = spans[n + kPrefetchRows];
      // (The builtin, not _mm_prefetch: where that one is an inline function its hint must fold
      // to a constant, which it does not without optimisation, as in the sanitizer build.)
      for (int x = 0; x < next.count; x += 16) __builtin_prefetch(next.dst + x);
      __builtin_prefetch(next.dst + next.count - 1);
    }
    // Held in locals: the pixel stores could otherwise alias the span and force reloads.
    std::uint32_t* const dst = span.dst;
    const int count = span.count, room = span.room;
    __m256i sv = _mm256_add_epi32(_mm256_set1_epi32(span.s), sLanes);
    __m256i tv = _mm256_add_epi32(_mm256_set1_epi32(span.t), tLanes);
    std::uint32_t s = static_cast<std::uint32_t>(span.s), t = static_cast<std::uint32_t>(span.t);
    int i = 0;
    for (; i + 8 <= count; i += 8, sv = _mm256_add_epi32(sv, s8), tv = _mm256_add_epi32(tv, t8), s += s8u, t += t8u)
      DrawEight<kTinted, true>(k, dst + i, sv, tv, s, t, 8, true);
    if (i < count) DrawEight<kTinted, false>(k, dst + i, sv, tv, s, t, count - i, i + 8 <= room);
  }
}

__attribute__((target("avx2"))) void SpansWide(const SoftImage& tex, const Span* spans, size_t spanCount,
                                               std::int32_t ds, std::int32_t dt, const Tint& tint) {
  if (tint.Identity()) {
    SpansWideAs<false>(tex, spans, spanCount, ds, dt, tint);
  } else {
    SpansWideAs<true>(tex, spans, spanCount, ds, dt, tint);
  }
}

std::atomic<bool> wideAllowed{true};

bool HasWide() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && wideAllowed.load(std::memory_order_relaxed);
}
#endif

// The sample at bordered texel position (s, t): one load where the 2x2 taps agree (inside a
// flat area, or the clear space round a shape), else the blend of the four.
inline std::uint32_t SampleAt(const std::uint32_t* base, const std::uint8_t* squares, size_t stride, std::int32_t s,
                              std::int32_t t) {
  const size_t at = static_cast<size_t>(t >> kTexelBits) * stride + static_cast<size_t>(s >> kTexelBits);
  const std::uint32_t* p = base + at;
  if (squares[at] != 0) return p[0];
  return Bilinear(p[0], p[1], p[stride], p[stride + 1], (s >> 9) & 127, (t >> 9) & 127);
}

// One span without AVX2: sampled one by one, blended a stretch at a time (four at once with
// SSE2, clear ones skipped and opaque ones stored).
void SpanScalar(const SoftImage& tex, const Span& span, std::int32_t ds, std::int32_t dt, const Tint& tint) {
  const std::uint32_t* base = tex.argb.data();
  const std::uint8_t* squares = tex.flatSquares.data();
  const size_t stride = static_cast<size_t>(tex.stride);
  constexpr int kStretch = 256;
  std::uint32_t samples[kStretch];
  for (int i = 0; i < span.count;) {
    const int n = std::min(kStretch, span.count - i);
    for (int k = 0; k < n; ++k)
      samples[k] = SampleAt(base, squares, stride, span.s + (i + k) * ds, span.t + (i + k) * dt);
    OverRow(samples, span.dst + i, n, tint);
    i += n;
  }
}

}  // namespace

void SetSoftRasterWide(bool allowed) {
#if REELHAND_RASTER_WIDE
  wideAllowed.store(allowed, std::memory_order_relaxed);
#else
  (void)allowed;
#endif
}

SoftImage MakeSoftImage(int width, int height, const std::uint32_t* argb, SoftImageUse use) {
  SoftImage out;
  if (width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.stride = width + 2;
  out.argb.assign(static_cast<size_t>(out.stride) * static_cast<size_t>(height + 2), 0u);
  for (int y = 0; y < height; ++y) {
    std::copy_n(argb + static_cast<size_t>(y) * static_cast<size_t>(width), width,
                const_cast<std::uint32_t*>(out.Row(y)));
  }
  // The border is clear, so only the picture's own pixels can hold content.
  out.contentLeft = out.stride;
  out.contentTop = height + 2;
  out.opaqueRuns.assign(static_cast<size_t>(height) * 2, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = out.Row(y);
    int first = width, last = -1, runStart = 0, bestStart = 0, bestEnd = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      if (p != 0) {
        first = std::min(first, x);
        last = x;
      }
      if ((p >> 24) != 255) {
        runStart = x + 1;
      } else if (x + 1 - runStart > bestEnd - bestStart) {
        bestStart = runStart;
        bestEnd = x + 1;
      }
    }
    out.opaqueRuns[static_cast<size_t>(y) * 2] = bestStart;
    out.opaqueRuns[static_cast<size_t>(y) * 2 + 1] = bestEnd;
    if (last < 0) continue;
    out.contentLeft = std::min(out.contentLeft, first + 1);
    out.contentRight = std::max(out.contentRight, last + 1);
    out.contentTop = std::min(out.contentTop, y + 1);
    out.contentBottom = y + 1;
  }
  if (use == SoftImageUse::Placed) AddPlacingData(out);
  return out;
}

bool SoftImage::OpaqueOver(int x0, int y0, int x1, int y1) const {
  if (x0 < 0 || y0 < 0 || x1 > width || y1 > height || x0 >= x1 || y0 >= y1) return false;
  for (int y = y0; y < y1; ++y) {
    const size_t at = static_cast<size_t>(y) * 2;
    if (opaqueRuns[at] > x0 || opaqueRuns[at + 1] < x1) return false;
  }
  return true;
}

size_t SoftImage::Bytes() const {
  return argb.size() * sizeof(std::uint32_t) + flatSquares.size() + taps.size() * sizeof(std::uint64_t) +
         opaqueRuns.size() * sizeof(int);
}

namespace {

// Two taps' channels interleaved, left first, each offset by -128: what the byte multiply-add
// takes as its signed side.
std::uint64_t TapPair(std::uint32_t left, std::uint32_t right) {
  std::uint64_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const std::uint64_t l = ((left >> (8 * c)) & 255u) ^ 0x80u, r = ((right >> (8 * c)) & 255u) ^ 0x80u;
    out |= (l | r << 8) << (16 * c);
  }
  return out;
}

}  // namespace

void AddPlacingData(SoftImage& out) {
  if (out.Empty() || !out.taps.empty()) return;
  const size_t stride = static_cast<size_t>(out.stride), rows = static_cast<size_t>(out.height + 2);
  out.taps.assign(out.argb.size(), TapPair(0, 0));
  out.flatSquares.assign(out.argb.size(), 0);
  for (size_t y = 0; y < rows; ++y) {
    for (size_t x = 0; x + 1 < stride; ++x)
      out.taps[y * stride + x] = TapPair(out.argb[y * stride + x], out.argb[y * stride + x + 1]);
  }
  // Built from the bottom right: a flat block's square grows by one over the smallest of its
  // right, lower and diagonal neighbours'. Neighbouring blocks share two texels, so where both
  // are flat they hold the same colour. The last row and column have no block of their own.
  for (size_t y = rows - 1; y-- > 0;) {
    for (size_t x = stride - 1; x-- > 0;) {
      const size_t at = y * stride + x;
      const std::uint32_t* p = &out.argb[at];
      if (p[0] != p[1] || p[0] != p[stride] || p[0] != p[stride + 1]) continue;
      const unsigned side =
          1u + std::min({out.flatSquares[at + 1], out.flatSquares[at + stride], out.flatSquares[at + stride + 1]});
      out.flatSquares[at] = static_cast<std::uint8_t>(std::min(side, 255u));
    }
  }
}

SoftImage ToSoftImage(SDL_Surface* surface, SoftImageUse use) {
  if (!surface) return {};
  SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted || converted->w <= 0 || converted->h <= 0) return {};
  std::vector<std::uint32_t> pixels(static_cast<size_t>(converted->w) * static_cast<size_t>(converted->h));
  for (int y = 0; y < converted->h; ++y) {
    const std::uint32_t* src = Row(converted.get(), y);
    std::uint32_t* dst = &pixels[static_cast<size_t>(y) * static_cast<size_t>(converted->w)];
    for (int x = 0; x < converted->w; ++x) {
      const std::uint32_t p = src[x];
      const std::uint32_t a = p >> 24;
      dst[x] = a == 255 ? p : (a << 24) | (MulWord(p, Scale256(a)) & 0x00FFFFFFu);
    }
  }
  return MakeSoftImage(converted->w, converted->h, pixels.data(), use);
}

// Opaque runs shorter than this are left to OverRow, which stores opaque pixels anyway.
constexpr int kCopyAtLeast = 256;

void SoftBlit(SDL_Surface* target, const SDL_Rect& clip, const SoftImage& source, int x, int y, SoftColor tint) {
  if (source.Empty()) return;
  const SDL_Rect placed{x, y, source.width, source.height};
  SDL_Rect bounds{0, 0, target->w, target->h}, visible, area;
  if (!SDL_IntersectRect(&clip, &bounds, &visible) || !SDL_IntersectRect(&placed, &visible, &area)) return;
  const Tint t(tint);
  const bool plain = t.Identity();
  const int from = area.x - x, to = from + area.w;  // picture columns drawn
  for (int row = area.y; row < area.y + area.h; ++row) {
    const std::uint32_t* src = source.Row(row - y) + from;
    std::uint32_t* dst = Row(target, row) + area.x;
    // A row's opaque run replaces what is under it: a plain copy, the target unread.
    const size_t at = static_cast<size_t>(row - y) * 2;
    const int opaqueFrom = std::max(from, source.opaqueRuns[at]), opaqueTo = std::min(to, source.opaqueRuns[at + 1]);
    if (!plain || opaqueTo - opaqueFrom < kCopyAtLeast) {
      OverRow(src, dst, area.w, t);
      continue;
    }
    const int copyAt = opaqueFrom - from, copyEnd = opaqueTo - from;  // offsets into the drawn part
    OverRow(src, dst, copyAt, t);
    std::memcpy(dst + copyAt, src + copyAt, static_cast<size_t>(copyEnd - copyAt) * sizeof(std::uint32_t));
    OverRow(src + copyEnd, dst + copyEnd, area.w - copyEnd, t);
  }
}

void SoftDrawImage(SDL_Surface* target, const SDL_Rect& clip, const SoftImage& texture, const SoftPlacement& placement,
                   float uMin, float vMin, float uMax, float vMax, SoftColor tint) {
  if (texture.Empty() || tint.a == 0) return;
  if (texture.taps.empty()) {
    // Made for copies only: sampled from a copy that has the block data.
    SoftImage placed = texture;
    AddPlacingData(placed);
    SoftDrawImage(target, clip, placed, placement, uMin, vMin, uMax, vMax, tint);
    return;
  }
  for (const float f : {placement.originX, placement.originY, placement.acrossX, placement.acrossY, placement.downX,
                        placement.downY, uMin, vMin, uMax, vMax}) {
    if (!std::isfinite(f)) return;
  }
  SDL_Rect bounds{0, 0, target->w, target->h}, area;
  if (!SDL_IntersectRect(&clip, &bounds, &area)) return;
  const double w = texture.width, h = texture.height;
  // Pixels per texel along the picture's rows and columns.
  const double ax = placement.acrossX / w, ay = placement.acrossY / w;
  const double bx = placement.downX / h, by = placement.downY / h;
  const double det = ax * by - bx * ay;
  if (!(std::abs(det) > 1e-9) || !std::isfinite(det)) return;
  // The inverse map, pixel to texel: s = su * x + sv * y + s0, in bordered texels shifted by
  // half a texel (a pixel centre over texel k's centre gives k + 1, the top-left tap).
  const double su = by / det, sv = -bx / det;
  const double tu = -ay / det, tv = ax / det;
  const double ox = placement.originX, oy = placement.originY;
  auto sAt = [&](double x, double y) { return su * (x - ox) + sv * (y - oy) + 0.5; };
  auto tAt = [&](double x, double y) { return tu * (x - ox) + tv * (y - oy) + 0.5; };

  // The sample range: up to the border where the part reaches the picture's edge (a texel
  // of fade), else the pixel centres inside the part. Never past the border: every tap of
  // the 2x2 stays in the stored rows.
  if (uMin > uMax) std::swap(uMin, uMax);
  if (vMin > vMax) std::swap(vMin, vMax);
  auto range = [](double lo, double hi, double size, std::int64_t& first, std::int64_t& end) {
    const double from = lo <= 1e-6 ? 0.0 : lo * size + 0.5;
    const double to = hi >= 1 - 1e-6 ? size + 1 : hi * size + 0.5;
    first = std::max<std::int64_t>(0, std::llround(std::clamp(from, 0.0, size + 1) * kTexelUnit));
    end = std::min<std::int64_t>(static_cast<std::int64_t>(size + 1) << kTexelBits,
                                 std::llround(std::clamp(to, 0.0, size + 1) * kTexelUnit));
  };
  std::int64_t sLo = 0, sHi = 0, tLo = 0, tHi = 0;
  range(uMin, uMax, w, sLo, sHi);
  range(vMin, vMax, h, tLo, tHi);
  // A sample is clear unless one of its taps (the whole part of its position and one more)
  // holds something: nothing outside the picture's content is worth visiting.
  sLo = std::max<std::int64_t>(sLo, static_cast<std::int64_t>(texture.contentLeft - 1) << kTexelBits);
  sHi = std::min<std::int64_t>(sHi, static_cast<std::int64_t>(texture.contentRight + 1) << kTexelBits);
  tLo = std::max<std::int64_t>(tLo, static_cast<std::int64_t>(texture.contentTop - 1) << kTexelBits);
  tHi = std::min<std::int64_t>(tHi, static_cast<std::int64_t>(texture.contentBottom + 1) << kTexelBits);
  if (sLo >= sHi || tLo >= tHi) return;

  // Rows the sampled area can touch: its corners, a pixel of slack.
  double top = 1e30, bottom = -1e30, left = 1e30;
  for (const double s : {sLo / kTexelUnit, sHi / kTexelUnit}) {
    for (const double t : {tLo / kTexelUnit, tHi / kTexelUnit}) {
      const double y = oy + (s - 0.5) * ay + (t - 0.5) * by;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, ox + (s - 0.5) * ax + (t - 0.5) * bx);
    }
  }
  // Far off the target either way, the pixel numbers stay well inside int.
  top = std::clamp(top, -1e9, 1e9);
  bottom = std::clamp(bottom, -1e9, 1e9);
  left = std::clamp(left, -1e9, 1e9);
  const int y0 = std::max(area.y, static_cast<int>(std::floor(top)) - 1);
  const int y1 = std::min(area.y + area.h - 1, static_cast<int>(std::ceil(bottom)) + 1);
  const std::int64_t dS = std::llround(su * kTexelUnit), dT = std::llround(tu * kTexelUnit);
  // A step larger than the picture itself lands at most one pixel inside it per row.
  const std::int64_t stepLimit = static_cast<std::int64_t>(1) << 30;
  if (std::abs(dS) > stepLimit || std::abs(dT) > stepLimit) return;
  const Tint tinted(tint);
  if (y0 > y1) return;
  // Texel positions at pixel (x, y) are the row's start + step * x, the starts moving by
  // their own step per row, all exactly in integers, so each row's span below is exactly the
  // pixels whose taps are all inside the picture.
  const std::int64_t rowS = std::llround(sv * kTexelUnit), rowT = std::llround(tv * kTexelUnit);
  if (std::abs(rowS) > stepLimit || std::abs(rowT) > stepLimit) return;
  // Counted from the pixel at the picture's own top left, not the clip's or the target's, so
  // neither a clip nor a move by whole pixels shifts a sample.
  const int yRef = static_cast<int>(std::floor(top)) - 1;
  const int xRef = static_cast<int>(std::floor(left)) - 1;
  std::int64_t s0 = std::llround(sAt(xRef + 0.5, yRef + 0.5) * kTexelUnit) + rowS * (y0 - yRef) - dS * xRef;
  std::int64_t t0 = std::llround(tAt(xRef + 0.5, yRef + 0.5) * kTexelUnit) + rowT * (y0 - yRef) - dT * xRef;
  thread_local std::vector<Span> spans;
  spans.clear();
  RowAxis sAxis(s0, dS, rowS, sLo, sHi), tAxis(t0, dT, rowT, tLo, tHi);
  for (int y = y0; y <= y1; ++y, s0 += rowS, t0 += rowT, sAxis.NextRow(), tAxis.NextRow()) {
    const std::int64_t first = std::max({static_cast<std::int64_t>(area.x), sAxis.First(), tAxis.First()});
    const std::int64_t last = std::min({static_cast<std::int64_t>(area.x + area.w - 1), sAxis.Last(), tAxis.Last()});
    if (first > last) continue;
    spans.push_back({Row(target, y) + first, static_cast<int>(last - first + 1),
                     static_cast<std::int32_t>(s0 + dS * first), static_cast<std::int32_t>(t0 + dT * first),
                     static_cast<int>(target->w - first)});
  }
  const auto ds = static_cast<std::int32_t>(dS), dt = static_cast<std::int32_t>(dT);
#if REELHAND_RASTER_WIDE
  if (HasWide()) {
    SpansWide(texture, spans.data(), spans.size(), ds, dt, tinted);
    return;
  }
#endif
  for (const Span& span : spans) SpanScalar(texture, span, ds, dt, tinted);
}

void SoftFill(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect, SoftColor color) {
  SDL_Rect bounds{0, 0, target->w, target->h}, visible, area;
  if (!SDL_IntersectRect(&clip, &bounds, &visible) || !SDL_IntersectRect(&rect, &visible, &area)) return;
  const std::vector<std::uint32_t> line(static_cast<size_t>(area.w), Tint(color).Apply(0xFFFFFFFFu));
  const Tint none(SoftColor{});
  for (int row = area.y; row < area.y + area.h; ++row) OverRow(line.data(), Row(target, row) + area.x, area.w, none);
}

void SoftDrawTriangles(SDL_Surface* target, const SDL_Rect& clip, const SoftImage* texture, const SDL_Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) {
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
