#pragma once
// Text with the bundled font through SDL_ttf: fonts opened per pixel size, style and outline;
// lines laid out with wrapping and alignment in a box; each line rendered once in white (a
// texture for a window, CPU pixels for the headless surface) and tinted when drawn. The same
// layout answers TextMeasure, so interface layout measures exactly what is drawn. Backend use
// only.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl_surface.h"
#include "platform/backend/soft_raster.h"
#include "platform/render/draw_list.h"

namespace platform {

class SdlText {
 public:
  /// Opens fonts from `fontDirectory` (DejaVuSans.ttf and DejaVuSans-Bold.ttf). Runs become
  /// textures of `renderer` (borrowed, it must outlive this object) or, with a null
  /// renderer, CPU images.
  SdlText(SDL_Renderer* renderer, std::string fontDirectory);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  /// True when the regular font could be opened.
  bool HasFont() const { return !regularPath_.empty(); }

  struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;  // pixels: each line's run, as rendered
    // Pixels of each run left of its first glyph's ink and right of its last glyph's ink (the
    // font's side bearings), so alignment places the ink rather than the pen's advance box.
    std::vector<int> inkLeft;
    std::vector<int> inkRight;
    int lineHeight = 0;  // pixels between baselines
    Vector2 size{0, 0};
  };
  /// Lines of `text` in `style`, wrapped at `wrapWidth` pixels when above 0. Cached.
  const Layout& LayoutText(const std::string& text, const TextStyle& style, float wrapWidth);

  /// One line of text in one font, white on clear.
  struct Run {
    TexturePtr texture;
    SoftImage soft;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };
  /// Puts `run` with its top-left corner at (x, y) in target pixels, tinted.
  using RunSink = std::function<void(const Run& run, int x, int y, Color tint)>;

  /// Lays out `text` in `box` (pixels, origin bottom-left, on a target `targetHeight` pixels
  /// high, moved by `offset`) and hands each run, outline rings first, to `sink`; returns the
  /// number of lines drawn.
  int Draw(const std::string& text, const Rect& box, const TextStyle& style, int targetHeight, Vector2 offset,
           const RunSink& sink);

  /// Marks the end of a frame; textures unused for a while are let go.
  void EndFrame();
  /// Drops every cached run and layout.
  void ClearCaches() {
    runs_.clear();
    layouts_.clear();
  }
  /// Runs rendered to a texture so far.
  std::uint64_t RunsRendered() const { return runsRendered_; }

  /// Makes this object answer TextMeasure (until it is destroyed or another takes over).
  void InstallMeasure();

 private:
  struct FontKey {
    int size;
    bool bold;
    int outline;
    auto operator<=>(const FontKey&) const = default;
  };
  TTF_Font* Font(const FontKey& key);
  static FontKey KeyFor(const TextStyle& style, int outline = 0);
  const Run* GetRun(const std::string& line, const FontKey& key);
  void BreakParagraph(TTF_Font* font, const std::string& paragraph, float wrapWidth, Layout& out);
  static void MeasureInk(TTF_Font* font, const std::string& line, int width, int& left, int& right);
  static Vector2 MeasureWithActive(const std::string& text, const TextStyle& style, float wrapWidth);

  SDL_Renderer* renderer_;
  std::string regularPath_;
  std::string boldPath_;
  std::map<FontKey, TTF_Font*> fonts_;
  std::unordered_map<std::string, Run> runs_;
  std::unordered_map<std::string, Layout> layouts_;
  std::uint64_t frame_ = 0;
  std::uint64_t runsRendered_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace platform
