#pragma once
// Drawing straight onto a CPU surface, for the headless device: rectangles copied or filled,
// and textured, vertex-coloured triangles with bilinear sampling, all alpha-blended in
// premultiplied form. SDL's software renderer samples the nearest texel (jagged rotated
// sprites) and slows down badly on tinted copies; this keeps a busy phone-sized frame within
// a few milliseconds and smooth. Backend use only.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

/// Pixels ready for blending: ARGB words (the surface's own order) with the colour already
/// multiplied by alpha.
struct SoftImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  bool Empty() const { return width <= 0 || height <= 0; }
};

/// The pixels of any surface as a SoftImage.
SoftImage ToSoftImage(SDL_Surface* surface);

/// A colour with channels 0..255, not premultiplied.
struct SoftColor {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// Copies `source` one texel to one pixel with its top-left corner at (`x`, `y`) on `target`
/// (ARGB8888), tinted by `tint`, only inside `clip`.
void SoftBlit(SDL_Surface* target, const SDL_Rect& clip, const SoftImage& source, int x, int y, SoftColor tint);

/// Blends `color` over the pixels of `rect` on `target`, only inside `clip`.
void SoftFill(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect, SoftColor color);

/// Draws `indexCount / 3` triangles of `vertices` (pixels, origin top-left) onto `target`,
/// only inside `clip`; `texture` may be null for flat colour. Shared edges are drawn once, so
/// touching triangles blend without seams.
void SoftDrawTriangles(SDL_Surface* target, const SDL_Rect& clip, const SoftImage* texture,
                       const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

}  // namespace platform
