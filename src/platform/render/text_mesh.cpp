/*
 * Draws a text in the world by turning its sizes into screen pixels and giving the draw list a box
 * to put it in. The text is measured in its final style first, because the box's size is needed to
 * bring the anchor point onto the object's projected position. Of the object's transform, only
 * position and scale are used.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"

namespace platform {

namespace {

// How far along the box (0 left or bottom, 1 right or top) the anchor point lies.
Vector2 AnchorFraction(TextAnchor anchor) {
  // Values count left to right, then top to bottom: 0 gives (0, 1), the top left, and 4 gives
  // (0.5, 0.5), the middle.
  const int i = static_cast<int>(anchor);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace

void TextMesh::Draw(DrawList& list, const Camera& camera) const {
  if (text.empty()) return;
  const Color tint = material ? color * material->color : color;
  if (tint.a <= 0) return;
  const float pixelsPerUnit = 1.0f / std::max(camera.GetWorldUnitsPerPixel(), 1e-6f);
  const Transform* t = GetTransform();
  const float scale = std::abs(t->GetLossyScale().y);

  TextStyle style;
  // A font size of 0.5 at scale 2 and 100 pixels per unit is 100 pixels; text smaller than one
  // pixel is skipped.
  style.size = fontSize * scale * pixelsPerUnit;
  if (style.size < 1) return;
  style.color = tint;
  style.alignment = anchor;
  style.bold = bold;
  style.lineSpacing = lineSpacing;
  style.wrap = wrapWidth > 0;
  style.outline = outlineWidth * scale * pixelsPerUnit;
  style.outlineColor = outlineColor;

  const float wrapPixels = wrapWidth > 0 ? wrapWidth * std::abs(t->GetLossyScale().x) * pixelsPerUnit : 0;
  const Vector2 measured = TextMeasure::Measure(text, style, wrapPixels);
  // With wrapping, the box is the full wrap width even if the lines are shorter, so the anchor
  // refers to that width and not to the words.
  const Vector2 box(wrapPixels > 0 ? wrapPixels : measured.x, measured.y);
  const Vector3 at = camera.WorldToScreenPoint(t->GetPosition());
  const Vector2 f = AnchorFraction(anchor);
  list.AddText(text, {at.x - box.x * f.x, at.y - box.y * f.y, box.x, box.y}, style);
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
  ReflectRendererFields(t);
  t.Field("text", &TextMesh::text)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("color", &TextMesh::color)
      .Field("anchor", &TextMesh::anchor)
      .Field("bold", &TextMesh::bold)
      .Field("wrapWidth", &TextMesh::wrapWidth)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("outlineWidth", &TextMesh::outlineWidth)
      .Field("outlineColor", &TextMesh::outlineColor);
}

}  // namespace platform
