#pragma once
// An interface label: a text drawn in the element's rectangle with the bundled font, aligned,
// wrapped and optionally shrunk or grown to fit (best fit). Localization writes it through
// TextTarget. Sizes are in canvas units; the device draws them at screen pixels.

#include "platform/core/text_target.h"
#include "platform/render/draw_list.h"
#include "platform/ui/graphic.h"

#include <string>

namespace platform {

class Text : public Graphic, public TextTarget {
 public:
  /// A dark grey label.
  Text();

  /// Font height in canvas units.
  int fontSize = 36;
  /// Where the text sits in its rectangle.
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Wraps at the rectangle's width; otherwise lines run past it.
  bool wrap = true;
  /// The bold face of the bundled font.
  bool bold = false;
  /// Line height multiplier.
  float lineSpacing = 1;
  /// Picks the largest whole size between the minimum and maximum at which the text fits.
  bool resizeTextForBestFit = false;
  /// The range best fit chooses from, in canvas units.
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  /// A dark edge around the glyphs, in canvas units (0: none).
  float outlineWidth = 0;
  /// Colour of the outline.
  Color outlineColor = Color::Black();

  const std::string& GetText() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

  /// The font size drawn: `fontSize`, or the best-fit choice for the current text and rectangle.
  int GetFontSizeUsed() const;
  /// Width of the text on one line at `fontSize`, in canvas units.
  float GetPreferredWidth() const;
  /// Height of the text at `fontSize`, wrapped at the rectangle's width when wrapping.
  float GetPreferredHeight() const;
  /// Height of one line at the size drawn.
  float GetLineHeight() const;
  /// The local box the laid-out text covers (at least one line high), placed by `alignment`.
  Rect GetTextBounds() const;
  /// The style handed to the device at `size`, in the same units.
  TextStyle MakeStyle(float size) const;

  /// The rectangle, grown by text that runs past it when not wrapping.
  Rect GetLocalDrawBounds() const override;
  /// One text run in the rectangle's screen box, at the size drawn times the screen scale.
  void Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const override;

  /// Registers the fields data may set (alignment by name).
  static void Reflect(TypeBuilder<Text>& t);

 private:
  std::string text_;
  // Best fit searches sizes with the text measurer, so the answer is kept until an input changes.
  struct FitKey {
    std::string text;
    Vector2 size{-1, -1};
    int minSize = 0, maxSize = 0;
    bool wrap = false, bold = false;
    float lineSpacing = 0;
    bool operator==(const FitKey&) const = default;
  };
  mutable FitKey fitKey_;
  mutable int fitSize_ = 0;
};

}  // namespace platform
