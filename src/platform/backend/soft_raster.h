#pragma once
// Drawing straight onto a CPU surface, for the headless device: rectangles copied or filled,
// whole pictures placed by any affine map (turned, scaled, flipped) with bilinear sampling and
// soft edges, and textured, vertex-coloured triangles, all alpha-blended in premultiplied
// form. SDL's software renderer samples the nearest texel (jagged rotated sprites) and slows
// down badly on tinted copies; this keeps a busy phone-sized frame within a few milliseconds
// and smooth. Backend use only.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// Pixels ready for blending: ARGB words (the surface's own order) with the colour already
/// multiplied by alpha, inside a border one texel wide of clear pixels, so bilinear taps just
/// past an edge read clear instead of needing a clamp.
struct SoftImage {
  int width = 0;
  int height = 0;
  /// Words from one stored row to the next: width + 2.
  int stride = 0;
  /// (width + 2) x (height + 2) words, the border included.
  std::vector<std::uint32_t> argb;
  /// For each stored texel, laid out like `argb`: the side (at most 255) of the largest square
  /// of blocks with its own at the top left that all hold its one colour, where a texel's
  /// block is the 2x2 of it and its right, lower and diagonal neighbours, and holds a colour
  /// when all four agree (the bilinear blend there is that colour). 0 where its block is
  /// mixed, and in the last row and column. A run of samples whose top-left taps all fall in
  /// such a square is that colour throughout. Empty in a picture made for copies only (see
  /// SoftImageUse).
  std::vector<std::uint8_t> flatSquares;
  /// For each stored texel, laid out like `argb`: it and its right neighbour as the wide path
  /// blends them, channels interleaved (left blue, right blue, left green, ...) and offset by
  /// -128 to signed bytes. One load a row then fetches a sample's taps ready to weigh. Clear in
  /// the last column; empty where `flatSquares` is.
  std::vector<std::uint64_t> taps;
  /// The stored columns and rows (border included) between which all the non-clear texels
  /// lie, inclusive; first > last when the picture is all clear.
  int contentLeft = 0, contentRight = -1, contentTop = 0, contentBottom = -1;
  /// For each picture row, the columns [first, end) of its longest run of opaque pixels
  /// (first == end when it has none): what a copy may lay without looking underneath.
  std::vector<int> opaqueRuns;
  bool Empty() const { return width <= 0 || height <= 0; }
  /// The first picture pixel of row `y` (0 is the top row); the border sits either side.
  const std::uint32_t* Row(int y) const {
    return argb.data() + static_cast<size_t>(y + 1) * static_cast<size_t>(stride) + 1;
  }
  /// Pixel (`x`, `y`) of the picture; -1 and width (or height) are the clear border.
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
  /// Whether every picture pixel in columns [x0, x1) of rows [y0, y1) is opaque (false for an
  /// empty or out-of-picture range).
  bool OpaqueOver(int x0, int y0, int x1, int y1) const;
  /// The memory the picture holds.
  size_t Bytes() const;
};

/// What a SoftImage is made ready for. Only SoftDrawImage samples the block data (`flatSquares`,
/// `taps`), nine bytes a texel more; a picture only ever copied, like a full-screen background,
/// goes without until AddPlacingData.
enum class SoftImageUse { Placed, Copied };

/// A picture of `width` x `height` premultiplied ARGB words given row by row, bordered.
SoftImage MakeSoftImage(int width, int height, const std::uint32_t* argb, SoftImageUse use = SoftImageUse::Placed);

/// The pixels of any surface as a SoftImage.
SoftImage ToSoftImage(SDL_Surface* surface, SoftImageUse use = SoftImageUse::Placed);

/// Adds the block data SoftDrawImage samples with to a picture made for copies (nothing when
/// it has it already).
void AddPlacingData(SoftImage& image);

/// A colour with channels 0..255, not premultiplied.
struct SoftColor {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// Copies `source` one texel to one pixel with its top-left corner at (`x`, `y`) on `target`
/// (ARGB8888), tinted by `tint`, only inside `clip`.
void SoftBlit(SDL_Surface* target, const SDL_Rect& clip, const SoftImage& source, int x, int y, SoftColor tint);

/// Blends `color` over the pixels of `rect` on `target`, only inside `clip`.
void SoftFill(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect, SoftColor color);

/// Where a picture lands on the target: the pixel position of picture point (u, v), u and v
/// running 0..1 across and down the whole picture, is origin + u * across + v * down.
struct SoftPlacement {
  float originX = 0, originY = 0;
  float acrossX = 0, acrossY = 0;
  float downX = 0, downY = 0;
};

/// Draws the part `uMin`..`uMax` by `vMin`..`vMax` (0..1 over the whole picture) of `texture`
/// placed by `placement` onto `target`, only inside `clip`, tinted by `tint`, sampling
/// bilinearly. Where the part reaches the picture's own edge the drawing fades out over about
/// a texel (the picture's clear border), so a turned solid square has soft sides; where it is
/// cut inside the picture, pixels whose centres fall inside the part are drawn. A picture
/// without its block data (see AddPlacingData) is drawn the same, but slowly.
void SoftDrawImage(SDL_Surface* target, const SDL_Rect& clip, const SoftImage& texture, const SoftPlacement& placement,
                   float uMin, float vMin, float uMax, float vMax, SoftColor tint);

/// Whether placed pictures may be drawn eight pixels at a time with AVX2 where the processor
/// has it (the default); off, every processor takes the plain path. The two give the same
/// pixels; tests check that.
void SetSoftRasterWide(bool allowed);

/// Draws `indexCount / 3` triangles of `vertices` (pixels, origin top-left) onto `target`,
/// only inside `clip`; `texture` may be null for flat colour. Shared edges are drawn once, so
/// touching triangles blend without seams.
void SoftDrawTriangles(SDL_Surface* target, const SDL_Rect& clip, const SoftImage* texture, const SDL_Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount);

}  // namespace platform
