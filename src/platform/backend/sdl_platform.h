#pragma once
// The machine the game runs on, through SDL: the window (or, headless, an offscreen surface
// under SDL's offscreen video driver), its render device, the audio output, window and input
// events turned into engine events, the clock, and the per-user folder for saved files.

#include <memory>
#include <string>

namespace platform {

class AudioBackend;
class Engine;
class SdlRenderDevice;

struct SdlPlatformOptions {
  /// No window: draw onto a surface with the software renderer.
  bool headless = false;
  /// Window size in window points (pixels on a high-DPI display may be more), or the
  /// surface size in pixels when headless.
  int width = 540;
  int height = 960;
  /// The window's title.
  std::string title = "Reelhand";
  /// A window keeps a copy of each frame so screenshots can be taken.
  bool keepFrames = false;
  /// Where the fonts are; empty takes the Fonts folder of the default resource root.
  std::string fontDirectory;
};

class SdlPlatform {
 public:
  /// Starts SDL and makes the window or surface; null with a one-line reason in `error`
  /// (for a window on a machine without a display, the reason says so).
  static std::unique_ptr<SdlPlatform> Create(const SdlPlatformOptions& options, std::string* error);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  /// True when drawing onto the offscreen surface.
  bool IsHeadless() const;
  /// The device frames are drawn on; owned by this object.
  SdlRenderDevice& GetDevice();
  /// Dots per inch of the display (160 headless, as a phone reference).
  float GetDpi() const;

  /// Opens the audio output; null (with `error` set) when there is none. The caller owns
  /// the device, which must be destroyed before this object.
  std::unique_ptr<AudioBackend> OpenAudio(std::string* error);

  /// Moves the pending window events into `engine`: the mouse as the single touch (y from the
  /// bottom), keys, typed text, focus changes, minimise and restore as pause, close as quit;
  /// a resize updates the screen size.
  void PumpEvents(Engine& engine);

  /// Seconds since the platform started, from the high-resolution counter.
  double GetSeconds() const;
  /// Sleeps about `seconds`.
  static void Sleep(double seconds);

  /// SDL's per-user folder for this game's files, ending in '/'; empty when unavailable.
  static std::string GetPreferenceFolder();

 private:
  struct Impl;
  explicit SdlPlatform(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
