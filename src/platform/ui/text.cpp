/*
 * Measures, places and draws a label in its rectangle. GetFontSizeUsed settles the size first,
 * either `fontSize` or a cached best-fit search, and the line height, text bounds and drawing
 * build on it through MakeStyle. The preferred sizes use plain `fontSize` instead, so best fit
 * does not affect them. Layout works in canvas units, and Draw converts to screen pixels at the
 * end.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

namespace {
// Leaves room for the rounding of the measurer, so text exactly as wide as its box still fits.
constexpr float kFitSlack = 0.01f;

// Both helpers rely on TextAnchor being declared row by row, three to a row: value 5 gives column
// 2 (right) and row 1 (middle).
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower
}  // namespace

Text::Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

TextStyle Text::MakeStyle(float size) const {
  TextStyle s;
  s.size = size;
  s.color = color;
  s.alignment = alignment;
  s.wrap = wrap;
  s.bold = bold;
  s.lineSpacing = lineSpacing;
  s.outline = outlineWidth;
  s.outlineColor = outlineColor;
  return s;
}

// Returns the smaller limit when even that size does not fit, so the text can still overflow. The
// result is kept under a key of the inputs, which spares repeated measuring when several methods
// ask in one frame.
int Text::GetFontSizeUsed() const {
  if (!resizeTextForBestFit) return fontSize;
  const RectTransform* rect = GetRectTransform();
  const Vector2 box = rect ? rect->GetSize() : Vector2(0);
  const FitKey key{text_, box, resizeTextMinSize, resizeTextMaxSize, wrap, bold, lineSpacing};
  if (key == fitKey_) return fitSize_;
  // Limits given in the wrong order are swapped, so the search range is never empty.
  const int lo = std::min(resizeTextMinSize, resizeTextMaxSize);
  const int hi = std::max(resizeTextMinSize, resizeTextMaxSize);
  auto fits = [&](int size) {
    const Vector2 m = TextMeasure::Measure(text_, MakeStyle(static_cast<float>(size)), wrap ? box.x : 0);
    return m.x <= box.x + kFitSlack && m.y <= box.y + kFitSlack;
  };
  // Measured size grows with the font size, so the largest fitting size is found by halving.
  int best = lo;
  // With a range of 10 to 40 and 27 the largest fit, it tries 25 (fits), 33 and 29 (too big), 27
  // (fits) and 28 (too big), leaving best at 27.
  int a = lo, b = hi;
  while (a <= b) {
    const int mid = a + (b - a) / 2;
    if (fits(mid)) {
      best = mid;
      a = mid + 1;
    } else {
      b = mid - 1;
    }
  }
  fitKey_ = key;
  fitSize_ = best;
  return best;
}

float Text::GetPreferredWidth() const {
  return TextMeasure::Measure(text_, MakeStyle(static_cast<float>(fontSize)), 0).x;
}

float Text::GetPreferredHeight() const {
  const RectTransform* rect = GetRectTransform();
  // A width of 0 asks for no wrapping, as in the other calls to Measure.
  const float width = wrap && rect ? rect->GetSize().x : 0;
  return TextMeasure::Measure(text_, MakeStyle(static_cast<float>(fontSize)), width).y;
}

float Text::GetLineHeight() const {
  return TextMeasure::Measure("Ag", MakeStyle(static_cast<float>(GetFontSizeUsed())), 0).y;
}

Rect Text::GetTextBounds() const {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return {};
  const Rect r = rect->GetRect();
  const TextStyle style = MakeStyle(static_cast<float>(GetFontSizeUsed()));
  Vector2 size = text_.empty() ? Vector2(0) : TextMeasure::Measure(text_, style, wrap ? r.width : 0);
  // An empty text, measured as zero, still gets the height of one line.
  size.y = std::max(size.y, GetLineHeight());
  Rect out{0, 0, size.x, size.y};
  switch (Column(alignment)) {
    case 0: out.x = r.xMin(); break;
    case 1: out.x = r.center().x - size.x * 0.5f; break;
    default: out.x = r.xMax() - size.x; break;
  }
  // The y axis points up, so upper text hangs from yMax: in a box from -50 to 50, text 30 high
  // starts at y 20.
  switch (Row(alignment)) {
    case 0: out.y = r.yMax() - size.y; break;
    case 1: out.y = r.center().y - size.y * 0.5f; break;
    default: out.y = r.yMin(); break;
  }
  return out;
}

Rect Text::GetLocalDrawBounds() const {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return {};
  const Rect r = rect->GetRect();
  if (wrap) return r;
  const Rect t = GetTextBounds();
  // Takes the union of both boxes: centred text 300 wide in a box from -100 to 100 gives -150 to
  // 150.
  const float x0 = std::min(r.xMin(), t.xMin()), x1 = std::max(r.xMax(), t.xMax());
  const float y0 = std::min(r.yMin(), t.yMin()), y1 = std::max(r.yMax(), t.yMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

void Text::Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const {
  if (text_.empty()) return;
  TextStyle style = MakeStyle(static_cast<float>(GetFontSizeUsed()));
  style.color = GetDrawColor(groupAlpha);
  if (style.color.a <= 0) return;
  // Best fit was chosen in canvas units, so scaling comes afterwards: size 36 at scale 1.5 is
  // drawn at 54.
  const float scale = ScreenScale(canvas);
  style.size *= scale;
  style.outline *= scale;
  // The outline fades along with the glyphs instead of staying behind at full strength.
  style.outlineColor.a *= style.color.a;
  list.AddText(text_, ScreenBoundsOf(*GetRectTransform(), canvas), style);
}

void Text::Reflect(TypeBuilder<Text>& t) {
  ReflectGraphic(t);
  t.Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("bold", &Text::bold)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("outlineColor", &Text::outlineColor);
}

}  // namespace platform
