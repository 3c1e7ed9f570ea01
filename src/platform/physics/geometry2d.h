#pragma once
// Plane geometry shared by the colliders and the rope: polygon winding, convex hulls, convex
// decomposition and point and segment tests against convex pieces. Polygons are lists of
// points; "CCW" means counter-clockwise with y up.

#include "platform/math/math.h"

#include <vector>

namespace platform::geometry2d {

/// Twice the signed area of `polygon`: positive when counter-clockwise.
float SignedArea2(const std::vector<Vector2>& polygon);

/// `polygon` with its points put in counter-clockwise order (reversed when clockwise).
std::vector<Vector2> MakeCounterClockwise(std::vector<Vector2> polygon);

/// True when the counter-clockwise `polygon` has no reflex corner (collinear points allowed).
bool IsConvex(const std::vector<Vector2>& polygon);

/// The convex hull of `points`, counter-clockwise, without collinear or duplicate points.
/// Fewer than three points come back when the points do not span an area.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);

/// Splits a simple polygon (either winding) into counter-clockwise convex pieces of at most
/// `maxVertices` points each. Empty when the polygon is degenerate or self-intersecting so
/// badly that no ear can be cut.
std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& polygon, int maxVertices);

/// True when `point` lies inside the counter-clockwise convex `polygon` grown by `tolerance`
/// (a negative tolerance shrinks it).
bool ConvexContains(const std::vector<Vector2>& polygon, const Vector2& point, float tolerance = 0);

/// True when the segment a-b passes through the inside of the counter-clockwise convex
/// `polygon` shrunk by `tolerance`: touching its boundary does not count.
bool SegmentCrossesConvex(const std::vector<Vector2>& polygon, const Vector2& a, const Vector2& b, float tolerance);

}  // namespace platform::geometry2d
