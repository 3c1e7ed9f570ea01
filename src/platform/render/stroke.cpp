/*
 * Builds the triangle mesh of a polyline and adds it to the draw list as one command without a
 * sprite. AddStroke cleans the points, measures directions and running length, and then places
 * four vertices across the line at each point: outer, core, core, outer. Quads between
 * neighbouring points form a solid band with a fading strip on either side, while fans cover sharp
 * corners and round ends. The soft edge comes from vertex alpha alone, which falls to zero at the
 * outer vertices.
 */
#include "platform/render/stroke.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_list.h"

namespace platform {

namespace {

// Joins sharper than this (the miter would grow past this many half widths) are drawn with a
// clamped miter and a disc over the corner, so a rope folding back on itself keeps its width.
constexpr float kMiterLimit = 2.0f;

Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }

Color Faded(Color c) { return {c.r, c.g, c.b, 0}; }

class Mesh {
 public:
  int Add(Vector2 p, Color c) {
    vertices.push_back({p, c, {0, 0}});
    return static_cast<int>(vertices.size()) - 1;
  }
  void Tri(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  void Quad(int a, int b, int c, int d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // A fan around `centre` from angle `from` over `sweep` radians: solid to `core`, fading to
  // `outer`.
  void Fan(Vector2 centre, float core, float outer, float from, float sweep, Color color) {
    // About one segment for every 3 pixels of outer arc: radius 10 over a full turn is 62.8
    // pixels, so 21 segments. The limits keep tiny discs round and bound the vertex count of huge
    // ones.
    const int segments = std::clamp(static_cast<int>(std::ceil(outer * std::abs(sweep) / 3.0f)), 4, 48);
    const int c = Add(centre, color);
    int prevCore = -1, prevOuter = -1;
    for (int i = 0; i <= segments; ++i) {
      const float a = from + sweep * static_cast<float>(i) / static_cast<float>(segments);
      const Vector2 dir(std::cos(a), std::sin(a));
      const int vc = Add(centre + dir * core, color);
      const int vo = Add(centre + dir * outer, Faded(color));
      if (i > 0) {
        Tri(c, prevCore, vc);
        Quad(prevCore, prevOuter, vo, vc);
      }
      prevCore = vc;
      prevOuter = vo;
    }
  }

  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
};

struct Edge {
  float core = 0;   // half width drawn solid
  float outer = 0;  // half width where the feather reaches zero
  float alpha = 1;  // thin lines fade instead of shrinking below the feather
};

// With feather 1, width 4 gives core 1.5, outer 2.5 and full alpha. Width 0.5 has no solid core:
// outer is 0.75 and alpha 0.5, so the line gets fainter instead.
Edge EdgeFor(float width, float feather) {
  const float half = std::max(width, 0.0f) * 0.5f;
  if (width >= feather) return {half - feather * 0.5f, half + feather * 0.5f, 1};
  return {0, half + feather * 0.5f, feather > 0 ? width / feather : 1};
}

}  // namespace

void AddStroke(DrawList& list, const std::vector<Vector2>& input, const StrokeStyle& style) {
  std::vector<Vector2> pts;
  pts.reserve(input.size());
  for (const Vector2& p : input) {
    // Dropping near-duplicates keeps segments from having zero length, which the division by `len`
    // below relies on.
    if (pts.empty() || SqrMagnitude(p - pts.back()) > 1e-8f) pts.push_back(p);
  }
  bool loop = style.loop;
  // A loop whose first point is repeated at the end would get a closing segment of no length.
  // Three points cut to two this way are drawn as an open line.
  if (loop && pts.size() > 2 && SqrMagnitude(pts.front() - pts.back()) <= 1e-8f) pts.pop_back();
  if (pts.size() < 3) loop = false;
  const size_t n = pts.size();
  if (n < 2) return;
  const size_t segments = loop ? n : n - 1;
  const float feather = std::max(style.feather, 0.0f);

  std::vector<Vector2> dirs(segments);
  // One entry more than there are points, because a loop's closing segment ends at along[n]. A
  // loop's last point therefore stays short of the end colour, and the closing segment blends back
  // to the start.
  std::vector<float> along(n + 1, 0);
  for (size_t i = 0; i < segments; ++i) {
    const Vector2 d = pts[(i + 1) % n] - pts[i];
    const float len = glm::length(d);
    dirs[i] = d / len;
    along[i + 1] = along[i] + len;
  }
  const float total = along[segments] > 0 ? along[segments] : 1;

  Mesh mesh;
  mesh.vertices.reserve(n * 4 + 64);
  mesh.indices.reserve(segments * 18 + 192);
  std::vector<int> ol(n), il(n), ir(n), orr(n);
  std::vector<Color> colors(n);
  std::vector<Edge> edges(n);
  for (size_t i = 0; i < n; ++i) {
    const float t = along[i] / total;
    const Edge e = EdgeFor(LerpUnclamped(style.startWidth, style.endWidth, t), feather);
    Color c = Lerp(style.startColor, style.endColor, t);
    c.a *= e.alpha;
    colors[i] = c;
    edges[i] = e;

    const bool hasPrev = loop || i > 0;
    const bool hasNext = loop || i + 1 < n;
    // The end point of an open line has one neighbour, so its one direction serves as both.
    const Vector2 prev = hasPrev ? dirs[(i + segments - 1) % segments] : dirs[i];
    const Vector2 next = hasNext ? dirs[i % segments] : prev;
    Vector2 normal = Perp(prev);
    float miter = 1;
    if (hasPrev && hasNext) {
      const Vector2 sum = prev + next;
      if (SqrMagnitude(sum) > 1e-8f) {
        normal = Perp(sum / glm::length(sum));
        // Moving the corner out by 1 / cosHalf keeps the band's width through the bend: a
        // right-angle turn gives cosHalf 0.707 and a miter of 1.41. Turns past 120 degrees go over
        // the limit of 2 and get the disc.
        const float cosHalf = glm::dot(normal, Perp(prev));
        miter = cosHalf > 1e-4f ? 1.0f / cosHalf : kMiterLimit + 1;
      } else {
        miter = kMiterLimit + 1;  // the line turns straight back
      }
      if (miter > kMiterLimit) {
        miter = kMiterLimit;
        mesh.Fan(pts[i], e.core, e.outer, 0, 2 * kPi, c);
      }
    }
    const Vector2 p = pts[i];
    ol[i] = mesh.Add(p + normal * (e.outer * miter), Faded(c));
    il[i] = mesh.Add(p + normal * (e.core * miter), c);
    ir[i] = mesh.Add(p - normal * (e.core * miter), c);
    orr[i] = mesh.Add(p - normal * (e.outer * miter), Faded(c));
  }

  for (size_t s = 0; s < segments; ++s) {
    const size_t a = s, b = (s + 1) % n;
    mesh.Quad(ol[a], il[a], il[b], ol[b]);
    mesh.Quad(il[a], ir[a], ir[b], il[b]);
    mesh.Quad(ir[a], orr[a], orr[b], ir[b]);
  }

  if (!loop) {
    const struct {
      size_t at;
      Vector2 outward;
    } ends[2] = {{0, -dirs.front()}, {n - 1, dirs.back()}};
    for (const auto& end : ends) {
      const Vector2 p = pts[end.at];
      const Edge& e = edges[end.at];
      const Color c = colors[end.at];
      if (style.roundCaps) {
        const Vector2 side = Perp(end.outward);
        // The half turn starts on the left of the outward direction and passes through it to the
        // right: for outward (1, 0) it runs from 90 to -90 degrees.
        mesh.Fan(p, e.core, e.outer, std::atan2(side.y, side.x), -kPi, c);
      } else if (feather > 0) {
        // A square end still gets a soft edge, just beyond the nominal end.
        const Vector2 shift = end.outward * feather * 0.5f;
        // `vs` names the vector, not an element, so it stays valid when Add makes the storage
        // grow; each position is copied into the argument first.
        const auto& vs = mesh.vertices;
        const int fol = mesh.Add(vs[static_cast<size_t>(ol[end.at])].position + shift, Faded(c));
        const int fil = mesh.Add(vs[static_cast<size_t>(il[end.at])].position + shift, Faded(c));
        const int fir = mesh.Add(vs[static_cast<size_t>(ir[end.at])].position + shift, Faded(c));
        const int forr = mesh.Add(vs[static_cast<size_t>(orr[end.at])].position + shift, Faded(c));
        mesh.Quad(ol[end.at], il[end.at], fil, fol);
        mesh.Quad(il[end.at], ir[end.at], fir, fil);
        mesh.Quad(ir[end.at], orr[end.at], forr, fir);
      }
    }
  }
  list.AddTriangles(nullptr, {0, 0}, std::move(mesh.vertices), std::move(mesh.indices));
}

}  // namespace platform
