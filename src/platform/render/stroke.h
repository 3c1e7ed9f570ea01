#pragma once
// Thick polylines as flat-coloured triangles with a feathered alpha edge, so lines and ropes
// look smooth on devices that do not anti-alias triangles. Works in screen pixels.

#include "platform/math/math.h"

#include <vector>

namespace platform {

class DrawList;

/// How a polyline is stroked; widths in pixels.
struct StrokeStyle {
  /// Widths at the first and last point, blended along the length.
  float startWidth = 4;
  float endWidth = 4;
  /// Colours at the two ends, blended along the length.
  Color startColor = Color::White();
  Color endColor = Color::White();
  /// Half discs at the two ends instead of square ends.
  bool roundCaps = false;
  /// Joins the last point back to the first.
  bool loop = false;
  /// Width of the soft edge in pixels, half inside and half outside the nominal width.
  float feather = 1;
};

/// Adds `points` (screen pixels) stroked with `style` to `list` as one triangle command.
/// Consecutive duplicate points are skipped; fewer than two distinct points draw nothing.
void AddStroke(DrawList& list, const std::vector<Vector2>& points, const StrokeStyle& style);

}  // namespace platform
