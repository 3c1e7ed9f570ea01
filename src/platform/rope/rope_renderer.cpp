/*
 * Turns a rope's points into a rounded centre line and then into flat triangles in screen pixels.
 * Draw builds the line anew for every frame with BuildLine, maps it through the camera with
 * ToPixels and hands it to AddStroke, which lays quads, joins and caps into the draw list. A
 * snap-back works on a copy of the line and colour taken by ShowSnapBack; Update runs its clock
 * down, and Draw shows an ever shorter front part of that copy below the live rope.
 */
#include "platform/rope/rope_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/rope/rope.h"

namespace platform {

namespace {

constexpr int kCornerSamples = 6;
// Bounds the angle of one fan triangle: a half-circle cap needs 180 / 25 = 7.2, so 8 triangles.
constexpr float kMaxFanStep = 25 * kDeg2Rad;

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
Vector2 Perp(const Vector2& v) { return {-v.y, v.x}; }

// A fan of triangles round `center` from direction angle `from` to `to` (radians, shortest way
// as given), radius `radius`.
void Fan(std::vector<DrawVertex>& v, std::vector<int>& idx, const Vector2& center, float from, float to, float radius,
         const Color& color) {
  // At least one step, since `steps` is a divisor below and `from` may equal `to`.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / kMaxFanStep)));
  const int c = static_cast<int>(v.size());
  v.push_back({center, color, {0, 0}});
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    v.push_back({center + radius * Vector2(std::cos(a), std::sin(a)), color, {0, 0}});
    if (i > 0) {
      // The centre is vertex c and rim point i is vertex c + 1 + i, so each triangle joins the
      // centre, the previous rim point and the one just added.
      idx.push_back(c);
      idx.push_back(c + i);
      idx.push_back(c + i + 1);
    }
  }
}

}  // namespace

void RopeRenderer::Awake() {
  // A material set before Awake is kept and may be shared, so recolouring it recolours its other
  // users too.
  if (!material) material = Material::Create("Rope", Color::White());
}

Rope* RopeRenderer::FindRope() const {
  if (Rope* r = rope.Get()) return r;
  return GetComponentInParent<Rope>();
}

std::vector<Vector2> RopeRenderer::BuildLine() const {
  std::vector<Vector2> line;
  const Rope* r = FindRope();
  if (!r) return line;
  const std::vector<Vector2>& pts = r->GetPoints();
  if (pts.empty()) return line;
  line.push_back(pts.front());
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    const Vector2 in = pts[i] - pts[i - 1];
    const Vector2 out = pts[i + 1] - pts[i];
    const float lin = glm::length(in);
    const float lout = glm::length(out);
    // A point that nearly coincides with a neighbour has no usable direction, and dividing by its
    // length would spoil the line, so it is left out.
    if (lin <= 1e-6f || lout <= 1e-6f) continue;
    // The sine of the turn angle: 0.02 is a bend of about 1.1 degrees. A full reversal also has a
    // sine near zero and stays a sharp point, which AddStroke then rounds.
    const float bend = std::fabs(Cross(in / lin, out / lout));
    // Half of each neighbouring segment at most, so the curves of two adjacent corners can meet in
    // the middle but never overlap. With a radius of 0.1 and segments of 0.12 and 1, the reach is
    // 0.06.
    const float reach = std::min({cornerRadius, 0.5f * lin, 0.5f * lout});
    if (bend < 0.02f || reach <= 1e-4f) {
      line.push_back(pts[i]);
      continue;
    }
    // A quadratic curve from just before the corner to just after it, bending through it.
    const Vector2 a = pts[i] - in / lin * reach;
    const Vector2 b = pts[i] + out / lout * reach;
    // Both ends are included, giving seven points from `a` to `b`. The corner is only the control
    // point: at t = 0.5 it weighs one half and `a` and `b` a quarter each, so the line passes just
    // inside it.
    for (int k = 0; k <= kCornerSamples; ++k) {
      const float t = static_cast<float>(k) / kCornerSamples;
      line.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * pts[i] + t * t * b);
    }
  }
  if (pts.size() >= 2) line.push_back(pts.back());
  return line;
}

namespace {

// The line `px` (screen pixels) as a stroke of half width `half`: a quad per run, round joins
// on the outside of each bend and round ends.
void AddStroke(DrawList& list, const std::vector<Vector2>& px, float half, const Color& color) {
  // Neighbouring points must differ, because normalizing a zero step gives no direction; ToPixels
  // sees to that.
  if (px.size() < 2 || half <= 0) return;
  std::vector<DrawVertex> v;
  std::vector<int> idx;
  v.reserve(px.size() * 8);
  idx.reserve(px.size() * 18);
  std::vector<Vector2> dirs;
  for (size_t i = 0; i + 1 < px.size(); ++i) dirs.push_back(glm::normalize(px[i + 1] - px[i]));

  for (size_t i = 0; i + 1 < px.size(); ++i) {
    const Vector2 n = Perp(dirs[i]) * half;
    const int b = static_cast<int>(v.size());
    // The corners go round the quad, two at the start and two at the end, so 0-1-2 and 0-2-3 split
    // it along one diagonal.
    for (const Vector2& p : {px[i] + n, px[i] - n, px[i + 1] - n, px[i + 1] + n}) v.push_back({p, color, {0, 0}});
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(b + k);
  }
  // Round joins fill the outside of each bend; the inside is covered by the overlapping quads.
  for (size_t i = 1; i + 1 < px.size(); ++i) {
    const Vector2& d0 = dirs[i - 1];
    const Vector2& d1 = dirs[i];
    const float turn = Cross(d0, d1);
    // Straight runs need no join. The dot product keeps exact reversals, whose cross product is
    // also zero but which need a half-circle join.
    if (std::fabs(turn) < 1e-6f && glm::dot(d0, d1) > 0) continue;
    const float side = turn > 0 ? -1.0f : 1.0f;  // the outside of a left turn is on the right
    const Vector2 o0 = Perp(d0) * side;
    const Vector2 o1 = Perp(d1) * side;
    const float a0 = std::atan2(o0.y, o0.x);
    // Brought within half a turn of a0, so the fan takes the short way: from 170 to -170 degrees,
    // a1 becomes 190 and the fan covers 20 degrees instead of 340.
    float a1 = std::atan2(o1.y, o1.x);
    while (a1 - a0 > kPi) a1 -= 2 * kPi;
    while (a1 - a0 < -kPi) a1 += 2 * kPi;
    Fan(v, idx, px[i], a0, a1, half, color);
  }
  const float startAngle = std::atan2(dirs.front().y, dirs.front().x);
  // The start cap sweeps the half circle behind the first direction, the end cap the one ahead of
  // the last.
  Fan(v, idx, px.front(), startAngle + kPi / 2, startAngle + 3 * kPi / 2, half, color);
  const float endAngle = std::atan2(dirs.back().y, dirs.back().x);
  Fan(v, idx, px.back(), endAngle - kPi / 2, endAngle + kPi / 2, half, color);
  list.AddTriangles(nullptr, {0, 0}, std::move(v), std::move(idx));
}

std::vector<Vector2> ToPixels(const std::vector<Vector2>& line, const Camera& camera) {
  std::vector<Vector2> px;
  for (const Vector2& p : line) {
    const Vector3 s = camera.WorldToScreenPoint({p.x, p.y, 0});
    const Vector2 q(s.x, s.y);
    // Drops points within 0.01 pixel of the last one kept (the limit is squared). A line that
    // shrinks to one point this way draws nothing.
    if (px.empty() || SqrMagnitude(q - px.back()) > 1e-4f) px.push_back(q);
  }
  return px;
}

// The first `share` of the line's length, front first.
std::vector<Vector2> FrontShare(const std::vector<Vector2>& line, float share) {
  float total = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) total += glm::length(line[i + 1] - line[i]);
  std::vector<Vector2> out;
  if (line.empty()) return out;
  // With segments of 1 and 3 and a share of 0.5, `left` is 2: the first segment is taken whole and
  // the second is cut a third of the way along. A share of 0 leaves just the front point, which
  // draws no stroke.
  float left = total * std::clamp(share, 0.0f, 1.0f);
  out.push_back(line.front());
  for (size_t i = 0; i + 1 < line.size() && left > 0; ++i) {
    const float d = glm::length(line[i + 1] - line[i]);
    if (d >= left) {
      out.push_back(line[i] + (line[i + 1] - line[i]) * (left / d));
      break;
    }
    out.push_back(line[i + 1]);
    left -= d;
  }
  return out;
}

}  // namespace

void RopeRenderer::ShowSnapBack() {
  // Copied now, so the rope may change or go away afterwards; call this while the rope still has
  // the shape to be shown. A second call replaces a running snap-back.
  snapLine_ = BuildLine();
  snapColor_ = material ? material->color : Color::White();
  snapLeft_ = snapLine_.size() >= 2 && snapBackTime > 0 ? snapBackTime : 0;
}

void RopeRenderer::Update() {
  if (snapLeft_ <= 0) return;
  snapLeft_ = std::max(0.0f, snapLeft_ - Time::GetDeltaTime());
  if (snapLeft_ <= 0) snapLine_.clear();
}

void RopeRenderer::Draw(DrawList& list, const Camera& camera) const {
  const float unitsPerPixel = camera.GetWorldUnitsPerPixel();
  if (unitsPerPixel <= 0) return;
  // World sizes become pixels here: at 0.01 units per pixel, a width of 0.12 gives a half width of
  // 6 pixels.
  const float half = width * 0.5f / unitsPerPixel;
  const float edge = std::max(0.0f, outlineWidth) / unitsPerPixel;
  auto stroke = [&](const std::vector<Vector2>& px, const Color& core, float alpha) {
    Color dark = outlineColor;
    dark.a *= alpha;
    Color light = core;
    light.a *= alpha;
    // The wider dark stroke goes in first, so the core covers its middle and leaves only the edge
    // showing.
    if (edge > 0) AddStroke(list, px, half + edge, dark);
    AddStroke(list, px, half, light);
  };
  // `snapBackTime` is public and may be set to zero during a snap-back, so it is tested again
  // before the division.
  if (snapLeft_ > 0 && snapBackTime > 0) {
    // Eased so the rope whips back fast at first and settles into the reel.
    const float t = snapLeft_ / snapBackTime;
    // Halfway through, t is 0.5: a quarter of the line is left, at an alpha of 0.7.
    stroke(ToPixels(FrontShare(snapLine_, t * t), camera), snapColor_, 0.4f + 0.6f * t);
  }
  stroke(ToPixels(BuildLine(), camera), material ? material->color : Color::White(), 1);
}

void RopeRenderer::Reflect(TypeBuilder<RopeRenderer>& t) {
  t.Field("sortingLayerName", &Renderer::sortingLayerName)
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("rope", &RopeRenderer::rope)
      .Field("material", &RopeRenderer::material)
      .Field("width", &RopeRenderer::width)
      .Field("cornerRadius", &RopeRenderer::cornerRadius)
      .Field("outlineWidth", &RopeRenderer::outlineWidth)
      .Field("outlineColor", &RopeRenderer::outlineColor)
      .Field("snapBackTime", &RopeRenderer::snapBackTime);
}

}  // namespace platform
