#pragma once
// Textured, vertex-coloured triangles drawn straight onto a CPU surface with bilinear
// sampling and alpha blending. SDL's software renderer samples the nearest texel, which makes
// rotated sprites jagged; the headless device draws its triangles through this instead.
// Backend use only.

#include <SDL.h>

#include "platform/render/sprite.h"

namespace platform {

/// Draws `indexCount / 3` triangles of `vertices` (device pixels, origin top-left) onto
/// `target` (ARGB8888, not RLE), only inside `clip`. `texture` (RGBA bytes) may be null for
/// flat colour. Shared edges are drawn once, so touching triangles blend without seams.
void SoftDrawTriangles(SDL_Surface* target, const SDL_Rect& clip, const PixelImage* texture,
                       const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

}  // namespace platform
