#pragma once
// A picture loaded from the resource root: an SVG (rasterised at the size it is drawn at) or a
// PNG, or pixels made at run time. Sizes are in pixels; `pixelsPerUnit` converts to world units.

#include "platform/core/resources.h"
#include "platform/math/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// RGBA pixels, 8 bits a channel, rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class Sprite : public Asset {
 public:
  enum class Format { Svg, Png, Pixels };

  Format format = Format::Svg;
  /// The file's bytes (SVG text or PNG data); empty for Pixels.
  std::string bytes;
  /// Run-time pixels (Format::Pixels).
  std::shared_ptr<const PixelImage> pixels;
  /// Intrinsic size in pixels (the SVG's width and height, or its viewBox).
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100;
  /// Pivot in 0..1 of the size, (0.5, 0.5) is the centre.
  Vector2 pivot{0.5f, 0.5f};
  /// Nine-slice borders in pixels: left, bottom, right, top (zero: no slicing).
  Vector4 border{0, 0, 0, 0};
  /// Changes each time the pixels change, so cached textures can tell.
  std::uint64_t version = 1;

  /// Size in world units.
  Vector2 GetWorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
  /// A sprite over run-time pixels.
  static std::shared_ptr<Sprite> FromPixels(std::shared_ptr<const PixelImage> image);
  /// Loads "<path>.svg" or "<path>.png"; an optional "<path>.sprite.json" sets
  /// pixelsPerUnit, pivot and border.
  static std::shared_ptr<Sprite> LoadResource(ResourceCache& cache, const std::string& path, std::string* error);
  /// Reads width and height from SVG text (attributes, else the viewBox); false if neither.
  static bool ParseSvgSize(const std::string& svg, int& width, int& height);
};

}  // namespace platform
