/*
 * Converts points and rectangles between screen, world and local space for interface elements.
 * Screen points pass through the element's canvas into world space, and WorldToLocal2D then
 * inverts the x-y part of the transform. Rectangles are converted corner by corner and boxed again
 * by BoundsOf, so a rotated element gives the upright box around it.
 */
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

bool WorldToLocal2D(const Transform& space, const Vector3& world, Vector2& local) {
  const Matrix4 m = space.GetLocalToWorldMatrix();
  // world.xy = A * local.xy + t, with A the x-y block of the matrix.
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  // A space scaled to zero on an axis cannot be inverted; `local` is then left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  const float x = world.x - m[3][0];
  const float y = world.y - m[3][1];
  // With scale 2 and offset (10, 0), world (14, 6) becomes (4, 6) and then local (2, 3).
  local = {(d * x - b * y) / det, (a * y - c * x) / det};
  return true;
}

Canvas* FindCanvasOf(const RectTransform& rect) {
  // The search starts at the element itself and climbs, so the nearest enabled canvas wins.
  for (const Transform* t = &rect; t; t = t->GetParent()) {
    for (Canvas* c : t->GetGameObject()->GetComponents<Canvas>()) {
      if (c->IsEnabled()) return c;
    }
  }
  return nullptr;
}

bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screen, Vector2& local) {
  const Canvas* canvas = FindCanvasOf(rect);
  if (!canvas) return false;
  return WorldToLocal2D(rect, canvas->ScreenToWorldPoint(screen), local);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
  Vector2 local;
  // Testing in the element's own space keeps the hit area exact when it is rotated or scaled.
  return ScreenPointToLocalPoint(rect, screen, local) && rect.GetRect().Contains(local);
}

namespace {
Rect BoundsOf(const Vector2 points[4]) {
  float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, points[i].x);
    x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y);
    y1 = std::max(y1, points[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect ScreenBoundsOf(const RectTransform& rect, const Canvas& canvas) {
  Vector3 corners[4];
  rect.GetWorldCorners(corners);
  Vector2 screen[4];
  for (int i = 0; i < 4; ++i) screen[i] = canvas.WorldToScreenPoint(corners[i]);
  return BoundsOf(screen);
}

Rect RectInSpace(const RectTransform& rect, const Transform& space) {
  Vector3 corners[4];
  rect.GetWorldCorners(corners);
  Vector2 local[4];
  for (int i = 0; i < 4; ++i) {
    // One failed corner gives an empty rectangle rather than a box from partly unset points.
    if (!WorldToLocal2D(space, corners[i], local[i])) return {};
  }
  return BoundsOf(local);
}

}  // namespace platform
