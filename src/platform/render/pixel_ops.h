#pragma once
// Pixel work the render device does on the CPU before uploading textures: growing a sprite's
// silhouette into an outline, and reading single pixels back in tests.

#include "platform/math/math.h"
#include "platform/render/sprite.h"

namespace platform {

/// A white image `pad` pixels larger than `source` on every side whose alpha covers the
/// source's silhouette (alpha of at least one half) grown by `width` pixels, with a one-pixel
/// soft edge. `pad` should be at least ceil(width) + 1 so the edge is not cut.
PixelImage GrowSilhouette(const PixelImage& source, int pad, float width);

/// The colour of pixel (x, y), rows from the top; transparent black outside the image.
Color PixelAt(const PixelImage& image, int x, int y);

}  // namespace platform
