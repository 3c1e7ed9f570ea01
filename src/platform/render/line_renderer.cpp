/*
 * Turns a list of points into one screen-space stroke for a camera's draw list. The setters and
 * reflected fields only store data; all conversion happens in Draw, which projects the points,
 * scales the widths to pixels and mixes in the material colour. Nothing is cached between draws,
 * so a changed point or width shows the next time it is drawn.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/stroke.h"

namespace platform {

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the list; cast straight to size_t it would become a huge size.
  // Existing points keep their values when the list grows.
  positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  ERR_FAIL_IF(index < 0 || index >= GetPositionCount(), "'{}': index {} is outside 0..{}; set the position count first",
              GetGameObject()->GetName(), index, GetPositionCount() - 1);
  positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  ERR_FAIL_IF_V(index < 0 || index >= GetPositionCount(), Vector3(0), "'{}': index {} is outside 0..{}",
                GetGameObject()->GetName(), index, GetPositionCount() - 1);
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::Draw(DrawList& list, const Camera& camera) const {
  // One point has no direction to draw along, so fewer than two draw nothing, even with round
  // caps.
  if (positions.size() < 2) return;
  const Transform* t = GetTransform();
  std::vector<Vector2> screen;
  screen.reserve(positions.size());
  for (const Vector3& p : positions) {
    const Vector3 s = camera.WorldToScreenPoint(useWorldSpace ? p : t->TransformPoint(p));
    screen.emplace_back(s.x, s.y);
  }
  // Widths are in world units but the stroke is built in pixels. At 0.01 units per pixel the scale
  // is 100, so a width of 0.1 becomes 10 pixels. The lower limit keeps a zero scale from dividing
  // by zero.
  const float pixelsPerUnit = 1.0f / std::max(camera.GetWorldUnitsPerPixel(), 1e-6f);
  const Color tint = material ? material->color : Color::White();
  StrokeStyle style;
  style.startWidth = startWidth * pixelsPerUnit;
  style.endWidth = endWidth * pixelsPerUnit;
  style.startColor = startColor * tint;
  style.endColor = endColor * tint;
  style.roundCaps = roundCaps;
  style.loop = loop;
  AddStroke(list, screen, style);
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  ReflectRendererFields(t);
  t.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("roundCaps", &LineRenderer::roundCaps)
      .Field("loop", &LineRenderer::loop)
      .Setter("width", &LineRenderer::SetWidth)
      .Setter("color", &LineRenderer::SetColor);
}

}  // namespace platform
