#pragma once
// Plane geometry of interface elements: mapping between screen pixels, world space and an
// element's own space. Interface transforms only move, turn and scale in the x-y plane, and
// popups are collapsed with a zero depth scale, so these maps use the 2D part of the
// transforms and never invert a full 4x4 matrix.

#include "platform/math/math.h"

namespace platform {

class Canvas;
class RectTransform;
class Transform;

/// The point `world` in the local x-y space of `space`; false (and `local` untouched) when the
/// transform is collapsed to a line or a point, so nothing can be hit there.
bool WorldToLocal2D(const Transform& space, const Vector3& world, Vector2& local);

/// The screen pixel (origin bottom-left) of `screen` in `rect`'s own space, through the
/// canvas that draws `rect`; false when `rect` is on no canvas or collapsed.
bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screen, Vector2& local);

/// True when `screen` falls inside `rect` as its canvas draws it.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);

/// The screen-aligned box, in pixels, around `rect` as `canvas` draws it.
Rect ScreenBoundsOf(const RectTransform& rect, const Canvas& canvas);

/// The box around `rect` in the local x-y space of `space` (for scroll views: the content
/// seen from its viewport). A collapsed `space` gives an empty rectangle at the origin.
Rect RectInSpace(const RectTransform& rect, const Transform& space);

/// The canvas that draws `rect` (the nearest enabled canvas up the tree), or null.
Canvas* FindCanvasOf(const RectTransform& rect);

}  // namespace platform
