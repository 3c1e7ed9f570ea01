/*
 * Breaks UTF-8 text into lines, renders each line as a white image with SDL_ttf and hands the
 * images to a caller's sink with a position and colour. Draw takes measured lines from LayoutText
 * and their images from GetRun; both get an open font from Font, and all three keep their results
 * in caches. Measuring goes through LayoutText too, so a measured size agrees with what Draw
 * places at the same wrap width. EndFrame advances the frame count that run ages are measured by.
 */
#include "platform/backend/sdl_text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/log.h"

namespace platform {

namespace {

// The one instance that answers TextMeasure; InstallMeasure sets it and that instance's destructor
// clears it.
SdlText* g_active = nullptr;

// Runs and layouts beyond these counts are trimmed at the end of a frame.
constexpr size_t kMaxRuns = 1024;
// LayoutText applies this limit when it adds a layout, by emptying the whole cache.
constexpr size_t kMaxLayouts = 4096;
// How many frames a run may go undrawn before EndFrame may drop it.
constexpr std::uint64_t kRunGraceFrames = 120;

// Returns an empty string when neither place has the file; the error_code overloads keep a missing
// directory from throwing.
std::string FindFont(const std::string& directory, const char* file) {
  std::error_code ec;
  const std::filesystem::path bundled = std::filesystem::path(directory) / file;
  if (std::filesystem::is_regular_file(bundled, ec)) return bundled.string();
  // A build that has not copied the font yet still finds the system's copy.
  const std::filesystem::path system = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
  if (std::filesystem::is_regular_file(system, ec)) return system.string();
  return {};
}

// Bytes of the first `count` code points of `text`.
size_t CodePointBytes(const std::string& text, int count) {
  size_t i = 0;
  while (i < text.size() && count > 0) {
    // Steps over the lead byte, then over its continuation bytes (10xxxxxx), so a cut never splits
    // a character: two code points of "né" give 3 bytes.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    --count;
  }
  return i;
}

// The code point starting at byte `i` of `text`; `i` moves past it. Bad bytes read as '?'.
Uint32 NextCodePoint(const std::string& text, size_t& i) {
  const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  int extra = 0;
  Uint32 cp = lead;
  if (lead >= 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else if (lead >= 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0x80) {
    return '?';
  }
  // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9. On a bad byte `i`
  // stays there, so the next call starts from it.
  for (; extra > 0; --extra) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::string fontDirectory) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    Log::Error("SdlText: the font library did not start ({}); texts will not be drawn", TTF_GetError());
    return;
  }
  // SDL_ttf counts its starts, so the destructor calls TTF_Quit only if this instance's TTF_Init
  // succeeded.
  ttfStarted_ = true;
  regularPath_ = FindFont(fontDirectory, "DejaVuSans.ttf");
  boldPath_ = FindFont(fontDirectory, "DejaVuSans-Bold.ttf");
  if (regularPath_.empty()) {
    Log::Error("SdlText: no DejaVuSans.ttf in '{}' (the build copies it there); texts will not be drawn",
               fontDirectory);
  }
}

SdlText::~SdlText() {
  // If a newer instance has installed itself since, its measuring is left in place.
  if (g_active == this) {
    g_active = nullptr;
    TextMeasure::SetFunction(nullptr);
  }
  // Textures go while the renderer still exists, so this object must be destroyed before it; fonts
  // must be closed before TTF_Quit.
  runs_.clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
}

void SdlText::InstallMeasure() {
  g_active = this;
  TextMeasure::SetFunction(&SdlText::MeasureWithActive);
}

Vector2 SdlText::MeasureWithActive(const std::string& text, const TextStyle& style, float wrapWidth) {
  if (!g_active || !g_active->HasFont()) return {0, 0};
  return g_active->LayoutText(text, style, wrapWidth).size;
}

SdlText::FontKey SdlText::KeyFor(const TextStyle& style, int outline) {
  // Sizes are rounded to whole pixels, so 12.6 and 13.4 share the font opened at 13.
  return {std::clamp(static_cast<int>(std::lround(style.size)), 1, 512), style.bold, outline};
}

TTF_Font* SdlText::Font(const FontKey& key) {
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // Without a bold file the regular one is opened and SDL_ttf thickens its glyphs.
  const bool ownBold = key.bold && !boldPath_.empty();
  TTF_Font* font = TTF_OpenFont((ownBold ? boldPath_ : regularPath_).c_str(), key.size);
  if (!font) {
    Log::Error("SdlText: cannot open the font at size {}: {}", key.size, TTF_GetError());
    return nullptr;
  }
  if (key.bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // The outline is a setting of the font object itself, hence its place in the key: plain and
  // outlined text need separate fonts.
  if (key.outline > 0) TTF_SetFontOutline(font, key.outline);
  fonts_.emplace(key, font);
  return font;
}

void SdlText::BreakParagraph(TTF_Font* font, const std::string& paragraph, float wrapWidth, Layout& out) {
  auto width = [font](const std::string& s) {
    int w = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, nullptr);
    return w;
  };
  // Appends to all four lists together, so one index finds a line's text, width and ink margins.
  auto push = [&out, &width, font](std::string line) {
    const int w = line.empty() ? 0 : width(line);
    int left = 0, right = 0;
    MeasureInk(font, line, w, left, right);
    out.widths.push_back(w);
    out.inkLeft.push_back(left);
    out.inkRight.push_back(right);
    out.lines.push_back(std::move(line));
  };
  if (wrapWidth <= 0) {
    push(paragraph);
    return;
  }
  const int limit = std::max(1, static_cast<int>(std::floor(wrapWidth + 0.5f)));
  std::string line;
  size_t at = 0;
  // `<=` lets an empty paragraph through once, and the push after the loop then adds one empty
  // line, so blank lines keep their height.
  while (at <= paragraph.size()) {
    size_t end = paragraph.find(' ', at);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(at, end - at);
    at = end + 1;
    std::string candidate = line.empty() ? word : line + " " + word;
    if (width(candidate) <= limit) {
      line = std::move(candidate);
      continue;
    }
    // The line is full without this word, which starts the next one; the moved-from string is
    // cleared because its content is unspecified.
    if (!line.empty()) push(std::move(line));
    line.clear();
    // A word wider than the box is cut where it stops fitting.
    while (width(word) > limit) {
      int extent = 0, count = 0;
      // `count` is in characters, not bytes, hence the conversion. At least one character is cut
      // even if none fits, or the loop would never end.
      TTF_MeasureUTF8(font, word.c_str(), limit, &extent, &count);
      const size_t cut = std::max<size_t>(CodePointBytes(word, std::max(count, 1)), 1);
      push(word.substr(0, cut));
      word.erase(0, cut);
    }
    line = std::move(word);
  }
  push(std::move(line));
}

// Sets `left` and `right` to the blank pixels at each end of the line. For " H" 14 wide, with a
// space of 4 and H inked from 1 to 9, left is 4 + 1 = 5 and right is 14 - (4 + 9) = 1.
void SdlText::MeasureInk(TTF_Font* font, const std::string& line, int width, int& left, int& right) {
  left = right = 0;
  // Spaces have no ink: the ink runs from the first to the last glyph that draws something.
  size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos || width <= 0) return;
  // Backs up from the last byte to the lead byte of its character, where NextCodePoint has to
  // start.
  const size_t lastStart = [&line] {
    size_t k = line.find_last_not_of(' ');
    while (k > 0 && (static_cast<unsigned char>(line[k]) & 0xC0) == 0x80) --k;
    return k;
  }();
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  // The run starts where the pen starts (a glyph reaching left of it widens the run instead).
  size_t at = first;
  if (TTF_GlyphMetrics32(font, NextCodePoint(line, at), &minx, &maxx, &miny, &maxy, &advance) == 0) {
    int lead = 0;
    if (first > 0) TTF_SizeUTF8(font, line.substr(0, first).c_str(), &lead, nullptr);
    left = lead + std::max(minx, 0);
  }
  at = lastStart;
  if (TTF_GlyphMetrics32(font, NextCodePoint(line, at), &minx, &maxx, &miny, &maxy, &advance) == 0) {
    // Where the last glyph's pen stands: the width of everything before it.
    int before = 0;
    if (lastStart > 0) TTF_SizeUTF8(font, line.substr(0, lastStart).c_str(), &before, nullptr);
    right = std::max(0, width - (before + std::max(maxx, 0)));
  }
  // Margins that would leave no ink are dropped, so the whole width is aligned instead.
  if (left + right >= width) left = right = 0;
}

const SdlText::Layout& SdlText::LayoutText(const std::string& text, const TextStyle& style, float wrapWidth) {
  const FontKey key = KeyFor(style);
  // Zero means no wrapping, so a tiny positive width such as 0.3 becomes 1, not 0.
  const int wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth))) : 0;
  // The text comes last, so a '|' inside it cannot be mistaken for a field separator.
  const std::string cacheKey = fmt::format("{}|{}|{}|{:.3f}|", key.size, key.bold, wrap, style.lineSpacing) + text;
  auto it = layouts_.find(cacheKey);
  if (it != layouts_.end()) return it->second;

  Layout layout;
  if (TTF_Font* font = Font(key)) {
    size_t start = 0;
    for (;;) {
      const size_t newline = text.find('\n', start);
      BreakParagraph(font, text.substr(start, newline == std::string::npos ? std::string::npos : newline - start),
                     static_cast<float>(wrap), layout);
      if (newline == std::string::npos) break;
      start = newline + 1;
    }
    // A line skip of 19 at spacing 1.2 gives 22.8, rounded to 23, so three lines are 69 high.
    layout.lineHeight = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing)));
    const int widest = layout.widths.empty() ? 0 : *std::max_element(layout.widths.begin(), layout.widths.end());
    layout.size = {static_cast<float>(widest),
                   static_cast<float>(layout.lineHeight * static_cast<int>(layout.lines.size()))};
  }
  // This ends the life of references returned earlier, so callers must not keep one across another
  // LayoutText call.
  if (layouts_.size() >= kMaxLayouts) layouts_.clear();
  return layouts_.emplace(cacheKey, std::move(layout)).first->second;
}

const SdlText::Run* SdlText::GetRun(const std::string& line, const FontKey& key) {
  const std::string cacheKey = fmt::format("{}|{}|{}|", key.size, key.bold, key.outline) + line;
  auto it = runs_.find(cacheKey);
  if (it != runs_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(key);
  if (!font) return nullptr;
  // Rendered white so that one cached run serves every colour; Draw passes the real colour to the
  // sink.
  SurfacePtr surface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!surface) return nullptr;
  Run run;
  if (renderer_) {
    run.texture = TextureFromSurface(renderer_, surface.get());
    if (!run.texture) return nullptr;
  } else {
    run.soft = ToSoftImage(surface.get(), SoftImageUse::Copied);  // only ever copied
  }
  run.width = surface->w;
  run.height = surface->h;
  run.lastUsed = frame_;
  ++runsRendered_;
  return &runs_.emplace(cacheKey, std::move(run)).first->second;
}

// Returns the number of lines whose fill was drawn; outlines are not counted. The sink must not
// lay out text, as `layout` is a reference into the cache.
int SdlText::Draw(const std::string& text, const Rect& box, const TextStyle& style, int targetHeight, Vector2 offset,
                  const RunSink& sink) {
  if (!HasFont() || text.empty()) return 0;
  const Layout& layout = LayoutText(text, style, style.wrap ? box.width : 0);
  const FontKey key = KeyFor(style);
  const int outline = style.outline > 0 ? std::max(1, static_cast<int>(std::lround(style.outline))) : 0;

  // Relies on alignments being numbered row by row: 5 gives column 2 and row 1, right and middle.
  const int column = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(style.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  // Box y runs upwards and target y downwards: with a height of 600 and yMax 580, the top is at
  // 20, and a positive offset.y moves it up.
  const float boxTop = static_cast<float>(targetHeight) - box.yMax() - offset.y;
  float top = boxTop;
  if (row == 1) top += (box.height - layout.size.y) * 0.5f;
  if (row == 2) top += box.height - layout.size.y;

  int drawn = 0;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    if (layout.lines[i].empty()) continue;
    // The ink, not the run, is what sits at the edge or in the middle of the box.
    const float inkLeft = static_cast<float>(layout.inkLeft[i]);
    const float inkRight = static_cast<float>(layout.inkRight[i]);
    // A run 40 wide with margins 2 and 4 has 34 of ink; centred in a box at x 10, 100 wide, it is
    // placed at 41, so the ink spans 43 to 77 with 33 free on both sides.
    const float ink = static_cast<float>(layout.widths[i]) - inkLeft - inkRight;
    float x = box.x + offset.x - inkLeft;
    if (column == 1) x += (box.width - ink) * 0.5f;
    if (column == 2) x += box.width - ink;
    // Whole pixels keep glyph edges as the font rasteriser made them.
    const int px = static_cast<int>(std::lround(x));
    const int py = static_cast<int>(std::lround(top)) + layout.lineHeight * static_cast<int>(i);
    if (outline > 0) {
      // The ring goes first so the fill covers its middle; it starts `outline` pixels up and left
      // because its image is larger by that much on each side.
      if (const Run* ring = GetRun(layout.lines[i], {key.size, key.bold, outline})) {
        Color ringColor = style.outlineColor;
        // Makes the outline fade with the text.
        ringColor.a *= style.color.a;
        sink(*ring, px - outline, py - outline, ringColor);
      }
    }
    if (const Run* run = GetRun(layout.lines[i], key)) {
      sink(*run, px, py, style.color);
      ++drawn;
    }
  }
  return drawn;
}

void SdlText::EndFrame() {
  ++frame_;
  if (runs_.size() <= kMaxRuns) return;
  for (auto it = runs_.begin(); it != runs_.end();) {
    // A run last used in frame 10 goes once the count reaches 131. If recent runs alone still
    // exceed twice the limit, all are dropped and rendered again when next drawn.
    it = it->second.lastUsed + kRunGraceFrames < frame_ ? runs_.erase(it) : std::next(it);
  }
  if (runs_.size() > kMaxRuns * 2) runs_.clear();
}

}  // namespace platform
