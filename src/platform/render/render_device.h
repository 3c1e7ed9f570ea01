#pragma once
// The device that turns a frame's draw lists into pixels: a window, an offscreen surface or a
// recording stand-in in tests. The render system is its only caller; everything it receives is
// in screen pixels with the origin bottom-left.

#include "platform/math/math.h"
#include "platform/render/sprite.h"

#include <cstdint>

namespace platform {

class DrawList;

/// Counters a device keeps about its work, for tests and the benchmark.
struct RenderDeviceStats {
  /// Sprite rasterisations (SVG renders, PNG decodes, pixel uploads) since the device started.
  std::uint64_t rasterisations = 0;
  /// Draws of a sprite that found its texture in the cache.
  std::uint64_t rasterCacheHits = 0;
  /// Text runs rendered to a texture (cache misses) since the device started.
  std::uint64_t textRuns = 0;
  /// Triangles and text runs submitted in the last finished frame.
  std::uint64_t frameTriangles = 0;
  std::uint64_t frameTexts = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  /// Width and height of the drawable area in pixels.
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;

  /// Starts a frame; the area not covered by a clearing camera starts black.
  virtual void BeginFrame() = 0;
  /// Fills `area` (pixels, origin bottom-left) with `color`, replacing what was there.
  virtual void Clear(const Rect& area, Color color) = 0;
  /// Draws `list` in order, every position moved by `offset` pixels.
  virtual void Draw(const DrawList& list, Vector2 offset = {0, 0}) = 0;
  /// Finishes the frame and shows it.
  virtual void EndFrame() = 0;

  /// The pixels of the last finished frame, rows from the top; false when the device cannot
  /// read them back (a window device not asked to keep frames).
  virtual bool ReadPixels(PixelImage& out) = 0;

  /// The counters so far (all zero for a device that keeps none).
  virtual RenderDeviceStats GetStats() const { return {}; }
};

}  // namespace platform
