#pragma once
// Draws a thick polyline through its points (in world space or in its object's space), with
// widths and colours blended from start to end, optional round caps and a closing segment.
// Dash templates of the hint path and simple ropes are lines.

#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/render/renderer.h"

#include <vector>

namespace platform {

class LineRenderer : public Renderer {
 public:
  /// The points; world positions with `useWorldSpace`, else local to the object.
  std::vector<Vector3> positions;
  /// Whether `positions` are world points (true) or points of the object's space.
  bool useWorldSpace = true;
  /// Widths in world units at the first and last point.
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  /// Colours at the first and last point, blended along the length.
  Color startColor = Color::White();
  Color endColor = Color::White();
  /// Half discs at the two ends.
  bool roundCaps = false;
  /// Joins the last point back to the first.
  bool loop = false;

  /// Number of points.
  int GetPositionCount() const { return static_cast<int>(positions.size()); }
  /// Grows (with points at the origin) or shrinks the point list.
  void SetPositionCount(int count);
  /// Sets point `index`; an index outside the list is logged and ignored.
  void SetPosition(int index, const Vector3& position);
  /// Point `index`, or the origin (logged) when outside the list.
  Vector3 GetPosition(int index) const;
  /// Replaces every point.
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  /// Sets both widths.
  void SetWidth(float width) { startWidth = endWidth = width; }
  /// Sets both colours.
  void SetColor(Color color) { startColor = endColor = color; }

  /// The material's colour tints the whole line.
  void Draw(DrawList& list, const Camera& camera) const override;

  /// Registers the fields prefab data may set, with "width" and "color" setting both ends.
  static void Reflect(TypeBuilder<LineRenderer>& t);
};

}  // namespace platform
