// Text laid out in a box puts its ink, not the pen's advance box, at the box's left edge, its
// middle or its right edge: the panels' titles and labels read as centred.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/backend/sdl_text.h"
#include "platform/core/resource_root.h"

using namespace platform;

namespace {

struct Ink {
  int left = INT_MAX;   // first inked column
  int right = INT_MIN;  // one past the last inked column
  int top = INT_MAX;
  int bottom = INT_MIN;
};

// Draws `text` into `box` of a 1000 x 400 target and finds the columns and rows its glyphs ink.
Ink InkOf(SdlText& fonts, const std::string& text, TextAnchor alignment, bool bold, const Rect& box) {
  TextStyle style;
  style.size = 56;
  style.bold = bold;
  style.alignment = alignment;
  style.wrap = false;
  Ink ink;
  fonts.Draw(text, box, style, 400, {0, 0}, [&ink](const SdlText::Run& run, int x, int y, Color) {
    for (int row = 0; row < run.soft.height; ++row) {
      for (int col = 0; col < run.soft.width; ++col) {
        // Half-covered pixels count: antialiased edges are part of what the eye sees.
        if ((run.soft.At(col, row) >> 24) < 128) continue;
        ink.left = std::min(ink.left, x + col);
        ink.right = std::max(ink.right, x + col + 1);
        ink.top = std::min(ink.top, y + row);
        ink.bottom = std::max(ink.bottom, y + row + 1);
      }
    }
  });
  return ink;
}

TEST(TextLayoutTest, InkSitsAtTheLeftEdgeInTheMiddleOrAtTheRightEdgeOfItsBox) {
  SdlText fonts(nullptr, DefaultResourceRoot() + "/Fonts");
  ASSERT_TRUE(fonts.HasFont());
  // Strings of the game's panels and menu, with glyphs whose side bearings differ a lot.
  const char* texts[] = {"Level failed", "Level complete!", "Loading\u2026", "Level 7/20", "j1", "Wall", " Tip "};
  const Rect box{120, 100, 640, 120};  // origin bottom-left: rows 180 to 300 of the target
  for (const char* text : texts) {
    for (bool bold : {false, true}) {
      const std::string what = std::string("'") + text + "'" + (bold ? " bold" : "");
      const Ink left = InkOf(fonts, text, TextAnchor::MiddleLeft, bold, box);
      ASSERT_LT(left.left, left.right) << what << " drew nothing";
      EXPECT_NEAR(left.left, box.x, 1.5) << what;

      const Ink centre = InkOf(fonts, text, TextAnchor::MiddleCenter, bold, box);
      EXPECT_NEAR((centre.left + centre.right) * 0.5, box.x + box.width * 0.5, 1.5) << what;

      const Ink right = InkOf(fonts, text, TextAnchor::MiddleRight, bold, box);
      EXPECT_NEAR(right.right, box.xMax(), 1.5) << what;

      // Moving the box moves the ink by exactly as much: nothing depends on where it is.
      const Ink moved = InkOf(fonts, text, TextAnchor::MiddleCenter, bold, {box.x + 37, box.y, box.width, box.height});
      EXPECT_EQ(moved.left - centre.left, 37) << what;
      // The line stays inside the box's rows.
      EXPECT_GE(centre.top, 400 - static_cast<int>(box.yMax())) << what;
      EXPECT_LE(centre.bottom, 400 - static_cast<int>(box.y)) << what;
    }
  }
}

TEST(TextLayoutTest, EveryLineOfAWrappedTextIsCentredOnItsOwnInk) {
  SdlText fonts(nullptr, DefaultResourceRoot() + "/Fonts");
  ASSERT_TRUE(fonts.HasFont());
  TextStyle style;
  style.size = 40;
  style.alignment = TextAnchor::MiddleCenter;
  style.wrap = true;
  const Rect box{0, 0, 300, 300};
  const std::string text = "Wow! jump in to fetch it";
  const SdlText::Layout& layout = fonts.LayoutText(text, style, box.width);
  ASSERT_GE(layout.lines.size(), 2u);
  std::vector<Ink> lines(layout.lines.size());
  fonts.Draw(text, box, style, 300, {0, 0}, [&](const SdlText::Run& run, int x, int y, Color) {
    const size_t line = static_cast<size_t>((y - (300 - layout.size.y) / 2 + 1) / layout.lineHeight);
    ASSERT_LT(line, lines.size());
    for (int row = 0; row < run.soft.height; ++row) {
      for (int col = 0; col < run.soft.width; ++col) {
        if ((run.soft.At(col, row) >> 24) < 128) continue;
        lines[line].left = std::min(lines[line].left, x + col);
        lines[line].right = std::max(lines[line].right, x + col + 1);
      }
    }
  });
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NEAR((lines[i].left + lines[i].right) * 0.5, 150, 1.5) << "line " << i << " '" << layout.lines[i] << "'";
  }
}

}  // namespace
