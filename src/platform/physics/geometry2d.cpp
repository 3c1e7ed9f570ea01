/*
 * Answers shape questions on plain point lists and keeps no state between calls. The sign of a
 * cross product does most of the work: positive means a left turn, a proper corner when points run
 * counter-clockwise. DecomposeConvex cleans and orients its input, cuts triangles off as index
 * lists into the cleaned points, then joins them again through TryMerge. ConvexContains and
 * SegmentCrossesConvex do not check winding; clockwise input would turn their outward normals
 * inward.
 */
#include "platform/physics/geometry2d.h"

#include <algorithm>
#include <cmath>

namespace platform::geometry2d {

namespace {

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) { return Cross(a - o, b - o); }

// Drops repeated points and points on a straight line between their neighbours: the ear
// cutter needs every corner to be a real turn.
std::vector<Vector2> Simplify(const std::vector<Vector2>& polygon) {
  std::vector<Vector2> out;
  for (const Vector2& p : polygon) {
    if (out.empty() || SqrMagnitude(p - out.back()) > 1e-12f) out.push_back(p);
  }
  while (out.size() > 1 && SqrMagnitude(out.front() - out.back()) <= 1e-12f) out.pop_back();
  bool changed = true;
  // Removing a point gives its neighbours a new corner to judge, so passes repeat until one
  // removes nothing. A polygon lying on one line shrinks to two points, which DecomposeConvex
  // turns down.
  while (changed && out.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      const Vector2& prev = out[(i + out.size() - 1) % out.size()];
      const Vector2& next = out[(i + 1) % out.size()];
      // The cross product divided by both lengths is the sine of the angle at prev. Scaling the
      // limit instead makes the test follow the polygon's size and avoids a division by zero.
      const float scale = glm::length(next - prev) * glm::length(out[i] - prev);
      if (std::fabs(Cross(prev, out[i], next)) <= 1e-6f * std::max(scale, 1e-12f)) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  return out;
}

// Needs a counter-clockwise triangle. A point on an edge counts as inside, so DecomposeConvex
// refuses an ear whose border touches another corner.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool IndicesConvex(const std::vector<int>& poly, const std::vector<Vector2>& pts) {
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2& a = pts[static_cast<size_t>(poly[i])];
    const Vector2& b = pts[static_cast<size_t>(poly[(i + 1) % n])];
    const Vector2& c = pts[static_cast<size_t>(poly[(i + 2) % n])];
    if (Cross(a, b, c) < -1e-7f) return false;
  }
  return true;
}

// Joins two convex pieces over their shared edge when the union is still convex and small.
bool TryMerge(const std::vector<int>& a, const std::vector<int>& b, const std::vector<Vector2>& pts, int maxVertices,
              std::vector<int>& merged) {
  const size_t na = a.size();
  const size_t nb = b.size();
  // Both ends of the shared edge are in each piece, so two triangles join into 3 + 3 - 2 = 4
  // points.
  if (static_cast<int>(na + nb) - 2 > maxVertices) return false;
  for (size_t i = 0; i < na; ++i) {
    const int u = a[i];
    const int v = a[(i + 1) % na];
    for (size_t j = 0; j < nb; ++j) {
      // Pieces with the same winding run along a shared edge in opposite directions, so u-v in a
      // must appear as v-u in b.
      if (b[j] != v || b[(j + 1) % nb] != u) continue;
      merged.clear();
      // With a = {0, 1, 2} and b = {0, 2, 3} the shared edge has u = 2 and v = 0; the first loop
      // gives 0, 1, 2 and the second adds 3.
      for (size_t k = 0; k < na; ++k) merged.push_back(a[(i + 1 + k) % na]);  // v ... u
      for (size_t k = 2; k < nb; ++k) merged.push_back(b[(j + k) % nb]);      // after u, before v
      return IndicesConvex(merged, pts);
    }
  }
  return false;
}

}  // namespace

float SignedArea2(const std::vector<Vector2>& polygon) {
  float sum = 0;
  for (size_t i = 0; i < polygon.size(); ++i) sum += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
  return sum;
}

std::vector<Vector2> MakeCounterClockwise(std::vector<Vector2> polygon) {
  if (SignedArea2(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
  return polygon;
}

bool IsConvex(const std::vector<Vector2>& polygon) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    if (Cross(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < -1e-7f) return false;
  }
  return true;
}

std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
  std::sort(points.begin(), points.end(),
            [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const Vector2& a, const Vector2& b) { return SqrMagnitude(a - b) <= 1e-12f; }),
               points.end());
  if (points.size() < 3) return points;
  std::vector<Vector2> hull(points.size() * 2);
  size_t k = 0;
  for (const Vector2& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The way back must not pop the rightmost point, which ends the lower chain; this limit keeps it
  // in place.
  const size_t lower = k + 1;
  for (size_t i = points.size() - 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The way back ends on the starting point again, so the last entry is a repeat. Points all on
  // one line leave just the two ends.
  hull.resize(k - 1);
  return hull;
}

std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& polygon, int maxVertices) {
  const std::vector<Vector2> pts = MakeCounterClockwise(Simplify(polygon));
  if (pts.size() < 3 || SignedArea2(pts) <= 1e-9f) return {};
  if (IsConvex(pts) && static_cast<int>(pts.size()) <= maxVertices) return {pts};

  // Ear clipping into triangles...
  std::vector<std::vector<int>> pieces;
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  while (ring.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      const int ia = ring[(i + ring.size() - 1) % ring.size()];
      const int ib = ring[i];
      const int ic = ring[(i + 1) % ring.size()];
      const Vector2& a = pts[static_cast<size_t>(ia)];
      const Vector2& b = pts[static_cast<size_t>(ib)];
      const Vector2& c = pts[static_cast<size_t>(ic)];
      if (Cross(a, b, c) <= 1e-9f) continue;
      bool empty = true;
      for (int other : ring) {
        if (other == ia || other == ib || other == ic) continue;
        if (InTriangle(pts[static_cast<size_t>(other)], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      pieces.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    // Without an ear the cutting cannot go on. Triangles found so far are dropped, so the caller
    // never gets a partial decomposition.
    if (!cut) return {};
  }
  pieces.push_back(ring);

  // ...then merged back into larger convex pieces wherever the union stays convex.
  std::vector<int> merged;
  // The scan restarts after each merge, because the erase shifts the list and the larger piece may
  // fit one tried before. Each merge removes a piece, so the loop ends.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < pieces.size() && !again; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !again; ++j) {
        if (TryMerge(pieces[i], pieces[j], pts, maxVertices, merged)) {
          pieces[i] = merged;
          pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
          again = true;
        }
      }
    }
  }

  std::vector<std::vector<Vector2>> out;
  out.reserve(pieces.size());
  for (const auto& piece : pieces) {
    std::vector<Vector2> poly;
    poly.reserve(piece.size());
    for (int index : piece) poly.push_back(pts[static_cast<size_t>(index)]);
    out.push_back(std::move(poly));
  }
  return out;
}

bool ConvexContains(const std::vector<Vector2>& polygon, const Vector2& point, float tolerance) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    const Vector2& a = polygon[i];
    const Vector2 edge = polygon[(i + 1) % n] - a;
    const float length = glm::length(edge);
    if (length <= 1e-9f) continue;
    // A quarter turn clockwise from a counter-clockwise edge points out of the polygon: a bottom
    // edge along (1, 0) gives (0, -1).
    const Vector2 outward(edge.y / length, -edge.x / length);
    if (glm::dot(point - a, outward) > tolerance) return false;
  }
  return true;
}

// Clips the range t = 0..1 of a + t * d against each edge line in turn; what is left lies inside.
// For the unit square, tolerance 0 and a segment from (-1, 0.5) to (2, 0.5), the left edge raises
// tMin to 1/3 and the right edge lowers tMax to 2/3.
bool SegmentCrossesConvex(const std::vector<Vector2>& polygon, const Vector2& a, const Vector2& b, float tolerance) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  float tMin = 0;
  float tMax = 1;
  const Vector2 d = b - a;
  for (size_t i = 0; i < n; ++i) {
    const Vector2& p = polygon[i];
    const Vector2 edge = polygon[(i + 1) % n] - p;
    const float length = glm::length(edge);
    if (length <= 1e-9f) continue;
    const Vector2 outward(edge.y / length, -edge.x / length);
    // Inside the shrunk piece: dot(x - p, outward) + tolerance <= 0.
    const float num = glm::dot(a - p, outward) + tolerance;
    const float den = glm::dot(d, outward);
    if (std::fabs(den) <= 1e-12f) {
      if (num > 0) return false;
      continue;
    }
    const float t = -num / den;
    if (den > 0) {
      tMax = std::min(tMax, t);
    } else {
      tMin = std::max(tMin, t);
    }
    if (tMin >= tMax) return false;
  }
  // The part left over is measured in world units, so a segment that barely grazes a corner does
  // not count.
  return (tMax - tMin) * glm::length(d) > 1e-5f;
}

}  // namespace platform::geometry2d
