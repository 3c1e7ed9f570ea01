/*
 * Records drawing work as a list of commands in call order; nothing is drawn here. Quads and
 * polygons are reduced to indexed triangles through AddTriangles, while text and clips get
 * commands of their own, with the fields they don't use left at their defaults. Order matters,
 * since a PushClip governs what follows it until its PopClip. Text size comes from a replaceable
 * function, with a rough estimate as the default.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace platform {

void DrawList::AddTriangles(std::shared_ptr<const Sprite> sprite, Vector2 rasterSize, std::vector<DrawVertex> vertices,
                            std::vector<int> indices) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Triangles;
  c.sprite = std::move(sprite);
  c.rasterSize = rasterSize;
  c.vertices = std::move(vertices);
  c.indices = std::move(indices);
  commands_.push_back(std::move(c));
}

void DrawList::AddQuad(std::shared_ptr<const Sprite> sprite, const Vector2 corners[4], Color color, Vector2 uvMin,
                       Vector2 uvMax) {
  // Edge lengths, not a bounding box, so turning the quad leaves its raster size unchanged. This
  // relies on corners 1 and 3 both being neighbours of corner 0.
  const Vector2 size(glm::length(corners[1] - corners[0]), glm::length(corners[3] - corners[0]));
  std::vector<DrawVertex> v = {
      {corners[0], color, {uvMin.x, uvMax.y}},
      {corners[1], color, {uvMax.x, uvMax.y}},
      {corners[2], color, {uvMax.x, uvMin.y}},
      {corners[3], color, {uvMin.x, uvMin.y}},
  };
  // A flipped quad has a negative span; the raster is as large either way.
  const Vector2 uvSpan(std::max(std::abs(uvMax.x - uvMin.x), 1e-4f), std::max(std::abs(uvMax.y - uvMin.y), 1e-4f));
  // The raster size is for the whole sprite, not the part shown: a quad 100 pixels wide showing u
  // from 0 to 0.5 needs the sprite 200 pixels wide. The lower bound on the span avoids dividing by
  // zero.
  AddTriangles(std::move(sprite), size / uvSpan, std::move(v), {0, 1, 2, 0, 2, 3});
}

void DrawList::AddPolygon(const std::vector<Vector2>& points, Color color) {
  if (points.size() < 3) return;
  std::vector<DrawVertex> v;
  v.reserve(points.size());
  for (const Vector2& p : points) v.push_back({p, color, {0, 0}});
  std::vector<int> idx;
  // A fan around point 0: five points give 0-1-2, 0-2-3 and 0-3-4. It fills the outline correctly
  // for convex polygons, hence that requirement.
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(i));
    idx.push_back(static_cast<int>(i + 1));
  }
  AddTriangles(nullptr, {0, 0}, std::move(v), std::move(idx));
}

void DrawList::AddText(std::string text, const Rect& box, const TextStyle& style) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.text = std::move(text);
  c.rect = box;
  c.style = style;
  commands_.push_back(std::move(c));
}

void DrawList::PushClip(const Rect& rect) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PushClip;
  c.rect = rect;
  commands_.push_back(std::move(c));
}

void DrawList::PopClip() {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PopClip;
  commands_.push_back(std::move(c));
}

namespace {
Vector2 Approximate(const std::string& text, const TextStyle& style, float wrapWidth) {
  // Roughly DejaVu Sans: glyphs average 0.55 of the size wide; count code points, not bytes.
  size_t glyphs = 0;
  for (unsigned char ch : text) {
    // UTF-8 continuation bytes have 10 as their top bits and are skipped, so a two-byte letter
    // such as é counts once.
    if ((ch & 0xC0) != 0x80) ++glyphs;
  }
  const float advance = style.size * 0.55f;
  float width = static_cast<float>(glyphs) * advance;
  int lines = 1;
  if (wrapWidth > 0 && width > wrapWidth) {
    // At size 20 a glyph advances 11, so 30 glyphs take 330 pixels; wrapped at 100 that is 3 + 1 =
    // 4 lines, and the width reported is 100.
    lines = static_cast<int>(width / wrapWidth) + 1;
    width = wrapWidth;
  }
  return {width, static_cast<float>(lines) * style.size * 1.17f * style.lineSpacing};
}
TextMeasure::Function g_measure = &Approximate;
}  // namespace

Vector2 TextMeasure::Measure(const std::string& text, const TextStyle& style, float wrapWidth) {
  return g_measure(text, style, wrapWidth);
}

// Null brings the estimate back, so g_measure is never null and Measure can call it unchecked.
void TextMeasure::SetFunction(Function fn) { g_measure = fn ? fn : &Approximate; }

}  // namespace platform
