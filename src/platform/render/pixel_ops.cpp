#include "platform/render/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

// One pass of the exact squared Euclidean distance transform (Felzenszwalb and Huttenlocher):
// the lower envelope of the parabolas rooted at each sample of `f` (n samples, `stride` apart).
void DistanceTransform1D(double* f, int n, int stride, std::vector<double>& line, std::vector<int>& v,
                         std::vector<double>& z) {
  line.resize(static_cast<size_t>(n));
  v.resize(static_cast<size_t>(n));
  z.resize(static_cast<size_t>(n) + 1);
  for (int i = 0; i < n; ++i) line[static_cast<size_t>(i)] = f[i * stride];
  auto meet = [&line](int q, int p) {
    return ((line[static_cast<size_t>(q)] + double(q) * q) - (line[static_cast<size_t>(p)] + double(p) * p)) /
           (2.0 * (q - p));
  };
  const double inf = std::numeric_limits<double>::infinity();
  size_t k = 0;
  v[0] = 0;
  z[0] = -inf;
  z[1] = inf;
  for (int q = 1; q < n; ++q) {
    double s = meet(q, v[k]);
    while (k > 0 && s <= z[k]) {
      --k;
      s = meet(q, v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = inf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    const double d = q - v[k];
    f[q * stride] = d * d + line[static_cast<size_t>(v[k])];
  }
}

}  // namespace

PixelImage GrowSilhouette(const PixelImage& source, int pad, float width) {
  PixelImage out;
  pad = std::max(pad, 0);
  out.width = source.width + 2 * pad;
  out.height = source.height + 2 * pad;
  const int w = out.width, h = out.height;
  if (w <= 0 || h <= 0) return out;
  out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);

  // Squared distance to the nearest pixel inside the silhouette, columns then rows.
  // Farther than any pixel can be, yet small enough that the parabola arithmetic stays exact.
  const double far = 2.0 * (double(w) * w + double(h) * h) + 1.0;
  std::vector<double> grid(static_cast<size_t>(w) * static_cast<size_t>(h), far);
  auto sourceAlpha = [&source, pad](int x, int y) -> int {
    const int sx = x - pad, sy = y - pad;
    if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) return 0;
    return source.rgba[(static_cast<size_t>(sy) * static_cast<size_t>(source.width) + static_cast<size_t>(sx)) * 4 + 3];
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (sourceAlpha(x, y) >= 128) grid[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 0;
    }
  }
  std::vector<int> v;
  std::vector<double> z, line;
  for (int x = 0; x < w; ++x) DistanceTransform1D(&grid[static_cast<size_t>(x)], h, w, line, v, z);
  for (int y = 0; y < h; ++y)
    DistanceTransform1D(&grid[static_cast<size_t>(y) * static_cast<size_t>(w)], w, 1, line, v, z);

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float d =
          std::sqrt(static_cast<float>(grid[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]));
      // Full cover within the width, fading over the next pixel; the source's own soft edge
      // stays covered so the outline never shows a seam under it.
      const float cover = std::max(Clamp01(width + 0.5f - d), static_cast<float>(sourceAlpha(x, y)) / 255.0f);
      out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(cover * 255.0f));
    }
  }
  return out;
}

Color PixelAt(const PixelImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return Color::Clear();
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return {image.rgba[i] / 255.0f, image.rgba[i + 1] / 255.0f, image.rgba[i + 2] / 255.0f, image.rgba[i + 3] / 255.0f};
}

}  // namespace platform
