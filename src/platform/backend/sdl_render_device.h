#pragma once
// The SDL render device: draws the frame's draw lists on a window with an SDL renderer (GPU
// when available) or, headless, on an SDL surface with our own CPU rasteriser (bilinear
// sampling, premultiplied blending), so screenshots work with no display. An SVG sprite is
// rasterised at the pixel size it is drawn at once that size has settled, and at quantised
// steps while it keeps changing (a zoom), each raster cached by sprite and size; a PNG is
// decoded once. Text goes through the bundled font. Headless, a clear that the next draw
// covers with opaque pixels (a full-screen background) is left out.

#include "platform/core/resource_root.h"
#include "platform/render/render_device.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class SdlRenderDevice : public RenderDevice {
 public:
  struct Options {
    /// Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are.
    std::string fontDirectory = platform::DefaultResourceRoot() + "/Fonts";
    /// A window device copies each finished frame so ReadPixels can return it (screenshots).
    bool keepFrames = false;
  };

  /// A headless device drawing onto a `width` x `height` surface (no display or video driver
  /// needed); null (with `error` set) when SDL cannot make one.
  static std::unique_ptr<SdlRenderDevice> CreateOffscreen(int width, int height, const Options& options,
                                                          std::string* error);
  /// A device drawing on `window` (borrowed; it must outlive the device); null (with `error`
  /// set) when no renderer can be made for it.
  static std::unique_ptr<SdlRenderDevice> CreateForWindow(SDL_Window* window, const Options& options,
                                                          std::string* error);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  int GetWidth() const override;
  int GetHeight() const override;
  void BeginFrame() override;
  void Clear(const Rect& area, Color color) override;
  void Draw(const DrawList& list, Vector2 offset = {0, 0}) override;
  void EndFrame() override;
  bool ReadPixels(PixelImage& out) override;
  RenderDeviceStats GetStats() const override;

  /// Makes this device's text layout answer TextMeasure (the newest device does on creation).
  void InstallTextMeasure();
  /// Drops every cached sprite texture and text run (they are rebuilt on the next draw).
  void ClearCaches();

  /// The raster edge length used while a sprite's drawn size keeps changing: exact up to 64
  /// pixels, then rounded up to steps of about 4%, so a zooming camera re-rasterises now and
  /// then, not every frame. At most 4096.
  static int QuantiseRasterSize(float pixels);

 private:
  struct Impl;
  explicit SdlRenderDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
