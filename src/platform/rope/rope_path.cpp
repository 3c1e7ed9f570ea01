#include "platform/rope/rope_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/geometry2d.h"

namespace platform {

namespace {

using V = glm::dvec2;

constexpr double kEps = 1e-9;
// Ends that moved less than this (float round trips through transforms) have not moved.
constexpr double kStill = 1e-6;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A sweep meets at most a few corners; a runaway loop means bad geometry, not a long move.
constexpr int kMaxEvents = 256;
constexpr size_t kMaxPoints = 1024;
constexpr int kMaxDetours = 32;

double Cross(const V& a, const V& b) { return a.x * b.y - a.y * b.x; }
V ToD(const Vector2& v) { return {v.x, v.y}; }
Vector2 ToF(const V& v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

/// A convex corner of an outline: where it is, which way is straight out, and its neighbours.
struct Corner {
  V at;
  V out;
  V prev;
  V next;
};

bool ConvexCorner(const std::vector<Vector2>& outline, size_t i, Corner& corner) {
  const size_t n = outline.size();
  const V p = ToD(outline[(i + n - 1) % n]);
  const V c = ToD(outline[i]);
  const V q = ToD(outline[(i + 1) % n]);
  const V e1 = c - p;
  const V e2 = q - c;
  const double l1 = glm::length(e1);
  const double l2 = glm::length(e2);
  if (l1 <= kEps || l2 <= kEps || Cross(e1, e2) <= 1e-9 * l1 * l2) return false;  // reflex or straight
  const V n1(e1.y / l1, -e1.x / l1);
  const V n2(e2.y / l2, -e2.x / l2);
  corner = {c, glm::normalize(n1 + n2), p, q};
  return true;
}

// True when `p` lies inside the collider (shrunk by `tolerance`, grown when it is negative).
bool Inside(const Collider& c, const V& p, double tolerance) {
  const Vector2 pf = ToF(p);
  for (const ColliderShape& shape : c.GetWorldShapes()) {
    if (shape.kind == ColliderShape::Kind::Circle) {
      const double r = shape.radius - tolerance;
      if (r > 0 && glm::dot(p - ToD(shape.center), p - ToD(shape.center)) < r * r) return true;
    } else if (geometry2d::ConvexContains(shape.points, pf, static_cast<float>(-tolerance))) {
      return true;
    }
  }
  return false;
}

double SegmentPointDistance(const V& a, const V& b, const V& p) {
  const V d = b - a;
  const double len2 = glm::dot(d, d);
  const double t = len2 > 0 ? std::clamp(glm::dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
  return glm::length(a + d * t - p);
}

// True when the segment passes through the collider's inside shrunk by `tolerance`.
bool Crosses(const Collider& c, const V& a, const V& b, double tolerance) {
  for (const ColliderShape& shape : c.GetWorldShapes()) {
    if (shape.kind == ColliderShape::Kind::Circle) {
      if (SegmentPointDistance(a, b, ToD(shape.center)) < shape.radius - tolerance) return true;
    } else if (geometry2d::SegmentCrossesConvex(shape.points, ToF(a), ToF(b), static_cast<float>(tolerance))) {
      return true;
    }
  }
  return false;
}

Rect BoundsOf(std::initializer_list<V> points, double margin) {
  V lo(kInfinity, kInfinity);
  V hi(-kInfinity, -kInfinity);
  for (const V& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  lo -= V(margin, margin);
  hi += V(margin, margin);
  return Rect(static_cast<float>(lo.x), static_cast<float>(lo.y), static_cast<float>(hi.x - lo.x),
              static_cast<float>(hi.y - lo.y));
}

struct HullPoint {
  V at;
  int corner;
};

// Counter-clockwise convex hull, keeping which corner each point came from (-1: an end).
std::vector<HullPoint> Hull(std::vector<HullPoint> pts) {
  std::sort(pts.begin(), pts.end(), [](const HullPoint& a, const HullPoint& b) {
    return a.at.x < b.at.x || (a.at.x == b.at.x && a.at.y < b.at.y);
  });
  if (pts.size() < 3) return pts;
  std::vector<HullPoint> h(pts.size() * 2);
  size_t k = 0;
  for (const HullPoint& p : pts) {
    while (k >= 2 && Cross(h[k - 1].at - h[k - 2].at, p.at - h[k - 2].at) <= 0) --k;
    h[k++] = p;
  }
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(h[k - 1].at - h[k - 2].at, pts[i].at - h[k - 2].at) <= 0) --k;
    h[k++] = pts[i];
  }
  h.resize(k - 1);
  return h;
}

}  // namespace

struct RopePath::Candidate {
  double t = kInfinity;  // share of the remaining move at which the rope meets the corner
  double distance = 0;   // from the pivot
  V position{0, 0};
  Collider* obstacle = nullptr;
  int corner = -1;
  int lap = 0;
  int turn = 0;
};

RopePath::RopePath() { Reset({0, 0}, {0, 0}); }

RopePoint RopePath::MakePoint(const V& position) {
  RopePoint p;
  p.position = position;
  p.id = nextId_++;
  return p;
}

void RopePath::Reset(const Vector2& front, const Vector2& back) {
  points_.clear();
  points_.push_back(MakePoint(ToD(front)));
  points_.push_back(MakePoint(ToD(back)));
  maxLap_ = 0;
  dirtyFrom_ = 0;
  checkedVersion_ = 0;
}

double RopePath::Length() const {
  double sum = 0;
  for (size_t i = 0; i + 1 < points_.size(); ++i) sum += glm::length(points_[i + 1].position - points_[i].position);
  return sum;
}

void RopePath::MarkDirty(size_t point) { dirtyFrom_ = std::min(dirtyFrom_, point == 0 ? 0 : point - 1); }

int RopePath::LapsAt(const Collider* obstacle, int corner) const {
  int laps = 0;
  for (const RopePoint& p : points_) {
    if (p.corner == corner && p.obstacle.Get() == obstacle) ++laps;
  }
  return laps;
}

void RopePath::MoveBack(const Vector2& position, RopeObstacles& world) {
  const V to = ToD(position);
  const V from = points_.back().position;
  if (glm::length(to - from) <= kStill) return;
  Sweep(from, to, world);
  points_.back().position = to;
  MarkDirty(points_.size() - 1);
}

void RopePath::MoveFront(const Vector2& position, RopeObstacles& world) {
  const V to = ToD(position);
  if (glm::length(to - points_.front().position) <= kStill) return;
  Reverse();
  Sweep(points_.back().position, to, world);
  points_.back().position = to;
  Reverse();
  MarkDirty(0);
}

void RopePath::Reverse() {
  std::reverse(points_.begin(), points_.end());
  for (RopePoint& p : points_) p.turn = -p.turn;
}

// The back end moves from `from` to `to`: events (a corner met, a pivot let go) are taken in
// the order the moving end reaches them, each starting a new sweep from where it happened.
void RopePath::Sweep(V from, const V& to, RopeObstacles& world) {
  for (int event = 0; event < kMaxEvents; ++event) {
    const size_t n = points_.size();
    const V pivot = points_[n - 2].position;

    Candidate wrap;
    FindWrap(from, to, world, wrap);

    double release = kInfinity;
    if (n >= 3) {
      const V u = pivot - points_[n - 3].position;
      const double turn = points_[n - 2].turn;
      const double before = Cross(u, from - pivot);
      const double after = Cross(u, to - pivot);
      if (turn * after < -kEps * glm::length(u) * glm::length(to - pivot)) {
        release = turn * before <= 0 ? 0.0 : before / (before - after);
      }
    }

    if (wrap.t == kInfinity && release == kInfinity) break;
    if (release <= wrap.t) {
      from += (to - from) * release;
      points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(n - 2));
      MarkDirty(n - 3);
      continue;
    }
    from += (to - from) * wrap.t;
    RopePoint p = MakePoint(wrap.position);
    p.obstacle = wrap.obstacle;
    p.corner = wrap.corner;
    p.turn = wrap.turn;
    p.lap = wrap.lap;
    maxLap_ = std::max(maxLap_, wrap.lap);
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(n - 1), p);
    MarkDirty(n - 1);
    if (points_.size() >= kMaxPoints) {
      Log::Warning("Rope: {} wrap points; no more are added", points_.size() - 2);
      break;
    }
  }

  // An end that comes straight back along its last segment folds the rope over its pivot.
  while (points_.size() >= 3) {
    const size_t n = points_.size();
    const V u = points_[n - 2].position - points_[n - 3].position;
    const V w = to - points_[n - 2].position;
    if (std::fabs(Cross(u, w)) > kEps * glm::length(u) * glm::length(w) || glm::dot(u, w) >= 0) break;
    points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(n - 2));
    MarkDirty(n - 3);
  }
}

bool RopePath::FindWrap(const V& from, const V& to, RopeObstacles& world, Candidate& best) {
  const RopePoint& pivotPoint = points_[points_.size() - 2];
  const V pivot = pivotPoint.position;
  const V a = from - pivot;
  const V b = to - pivot;
  const double area = Cross(a, b);
  if (std::fabs(area) <= kEps * glm::length(a) * glm::length(b) || std::fabs(area) <= 1e-14) return false;
  const double s = area > 0 ? 1.0 : -1.0;
  const V move = to - from;

  const double reach = settings_.wrapOffset + settings_.lapSpacing * (maxLap_ + 1) + settings_.touchDistance;
  world.Query(BoundsOf({pivot, from, to}, reach), found_);
  // A corner farther outside the triangle than its passing point can lie is no candidate; this
  // cheap test spares most corners the full one.
  const double offsetReach = settings_.wrapOffset + settings_.lapSpacing * (maxLap_ + 1) + 1e-6;
  const double la = glm::length(a);
  const double lb = glm::length(b);
  const double lm = glm::length(move);

  for (Collider* obstacle : found_) {
    const std::vector<Vector2>& outline = obstacle->GetWorldOutline();
    for (size_t i = 0; i < outline.size(); ++i) {
      const V raw = ToD(outline[i]);
      if (s * Cross(a, raw - pivot) < -offsetReach * la || s * Cross(raw - pivot, b) < -offsetReach * lb ||
          s * Cross(move, raw - from) < -offsetReach * lm) {
        continue;
      }
      Corner k;
      if (!ConvexCorner(outline, i, k)) continue;
      const int corner = static_cast<int>(i);
      if (pivotPoint.corner == corner && pivotPoint.obstacle.Get() == obstacle) continue;
      const int lap = LapsAt(obstacle, corner);
      const V p = k.at + k.out * (settings_.wrapOffset + settings_.lapSpacing * lap);
      const V d = p - pivot;
      const double dist = glm::length(d);
      if (dist <= 1e-7) continue;
      // Inside the swept triangle, its edges included.
      if (s * Cross(a, d) < -kEps * glm::length(a) * dist) continue;
      if (s * Cross(d, b) < -kEps * dist * glm::length(b)) continue;
      if (s * Cross(move, p - from) < -kEps * glm::length(move) * glm::length(p - from)) continue;
      // The obstacle reaches into the swept side of the rope's line there: the corner or one
      // of its neighbours lies ahead of it. (The corner itself may lie behind: the rope passes
      // it a little way out.)
      bool ahead = false;
      for (const V& q : {k.at, k.prev, k.next}) {
        ahead = ahead || s * Cross(d, q - pivot) > kEps * dist * glm::length(q - pivot);
      }
      if (!ahead) continue;
      const double denom = Cross(d, move);
      if (std::fabs(denom) <= 1e-15) continue;
      const double t = std::clamp(-Cross(d, a) / denom, 0.0, 1.0);
      const bool sooner = t < best.t - 1e-12 || (std::fabs(t - best.t) <= 1e-12 && dist > best.distance);
      if (!sooner) continue;
      // A corner pressed against another obstacle cannot hold the rope on its own.
      bool real = true;
      for (Collider* other : found_) {
        if (other == obstacle) continue;
        if (Inside(*other, k.at, -settings_.touchDistance) || Inside(*other, p, 0)) {
          real = false;
          break;
        }
      }
      if (!real) continue;
      best.t = t;
      best.distance = dist;
      best.position = p;
      best.obstacle = obstacle;
      best.corner = corner;
      best.lap = lap;
      best.turn = static_cast<int>(s);
    }
  }
  return best.t != kInfinity;
}

double RopePath::CutBack(double length) {
  double cut = 0;
  while (length - cut > 0 && points_.size() >= 2) {
    const size_t n = points_.size();
    const V end = points_[n - 1].position;
    const V pivot = points_[n - 2].position;
    const double segment = glm::length(end - pivot);
    const double left = length - cut;
    if (left < segment) {
      points_[n - 1].position = end + (pivot - end) * (left / segment);
      cut = length;
      MarkDirty(n - 2);
      break;
    }
    cut += segment;
    points_[n - 1].position = pivot;
    MarkDirty(n - 2);
    if (n == 2) break;
    points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(n - 2));
  }
  return cut;
}

double RopePath::CutFront(double length) {
  double cut = 0;
  while (length - cut > 0 && points_.size() >= 2) {
    const V start = points_[0].position;
    const V next = points_[1].position;
    const double segment = glm::length(next - start);
    const double left = length - cut;
    MarkDirty(0);
    if (left < segment) {
      points_[0].position = start + (next - start) * (left / segment);
      cut = length;
      break;
    }
    cut += segment;
    if (points_.size() == 2) {
      points_[0].position = next;
      break;
    }
    // The wrap point reached becomes the front: its segment, and the pieces on it, stay.
    points_.erase(points_.begin());
  }
  return cut;
}

void RopePath::Check(RopeObstacles& world) {
  const std::uint64_t version = world.Version();
  if (version == checkedVersion_ && dirtyFrom_ >= points_.size() - 1) return;
  size_t from = version != checkedVersion_ ? 0 : dirtyFrom_;
  const double tolerance = settings_.wrapOffset * 0.25;
  for (int detours = 0; detours < kMaxDetours && from + 1 < points_.size(); ++detours) {
    bool detoured = false;
    for (size_t i = from; i + 1 < points_.size() && !detoured; ++i) {
      const V a = points_[i].position;
      const V b = points_[i + 1].position;
      world.Query(BoundsOf({a, b}, 0.01), found_);
      for (Collider* solid : found_) {
        // An end inside a solid (a hand pressed into a wall) cannot be helped.
        if (Inside(*solid, a, tolerance) || Inside(*solid, b, tolerance)) continue;
        if (!Crosses(*solid, a, b, tolerance)) continue;
        if (Detour(i, solid, world)) {
          detoured = true;
          from = i;
          break;
        }
        if (!warnedStuck_) {
          warnedStuck_ = true;
          Log::Warning("Rope: a segment passes through '{}' and cannot be led round it",
                       solid->GetGameObject()->GetName());
        }
      }
    }
    if (!detoured) break;
  }
  checkedVersion_ = version;
  dirtyFrom_ = std::numeric_limits<size_t>::max();
}

// Leads segment `segment` round `solid` along the outside of its convex corners, on the side
// that makes the shorter way. Obstacles touching `solid` (closer than the touch distance) are
// gone round with it: the rope cannot run through the seam between them.
bool RopePath::Detour(size_t segment, const Collider* solid, RopeObstacles& world) {
  const V a = points_[segment].position;
  const V b = points_[segment + 1].position;
  const double touch = settings_.touchDistance;
  std::vector<const Collider*> group{solid};
  {
    const Rect& r = solid->GetBounds();
    world.Query(BoundsOf({V(r.xMin(), r.yMin()), V(r.xMax(), r.yMax())}, touch), near_);
    for (const Collider* other : near_) {
      if (other == solid) continue;
      bool touching = false;
      for (const Vector2& v : solid->GetWorldOutline()) touching = touching || Inside(*other, ToD(v), -touch);
      for (const Vector2& v : other->GetWorldOutline()) touching = touching || Inside(*solid, ToD(v), -touch);
      if (touching) group.push_back(other);
    }
  }
  std::vector<HullPoint> left{{a, -1}, {b, -1}};
  std::vector<HullPoint> right{{a, -1}, {b, -1}};
  // Hull points index `owners` by their corner field: corner = slot * 4096 + outline index.
  constexpr int kSlot = 4096;
  for (size_t slot = 0; slot < group.size(); ++slot) {
    const Collider* member = group[slot];
    const std::vector<Vector2>& outline = member->GetWorldOutline();
    for (size_t i = 0; i < outline.size() && i < static_cast<size_t>(kSlot); ++i) {
      Corner k;
      if (!ConvexCorner(outline, i, k)) continue;
      const int corner = static_cast<int>(i);
      // The segment's own ends may already sit at corners of this solid.
      bool isEnd = false;
      for (size_t e : {segment, segment + 1}) {
        isEnd = isEnd || (points_[e].corner == corner && points_[e].obstacle.Get() == member);
      }
      if (isEnd) continue;
      // A corner in the seam against another member holds nothing.
      bool inSeam = false;
      for (const Collider* other : group) inSeam = inSeam || (other != member && Inside(*other, k.at, -touch));
      if (inSeam) continue;
      const V p = k.at + k.out * (settings_.wrapOffset + settings_.lapSpacing * LapsAt(member, corner));
      const double side = Cross(b - a, p - a);
      const int tagged = static_cast<int>(slot) * kSlot + corner;
      if (side > 0) left.push_back({p, tagged});
      if (side < 0) right.push_back({p, tagged});
    }
  }

  // The hull's boundary from a to b on one side is the taut way round on that side.
  std::vector<HullPoint> bestWay;
  double bestLength = kInfinity;
  for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
    std::vector<HullPoint>& pts = sideIndex == 0 ? left : right;
    if (pts.size() < 3) continue;
    std::vector<HullPoint> hull = Hull(pts);
    size_t posA = hull.size();
    size_t posB = hull.size();
    for (size_t i = 0; i < hull.size(); ++i) {
      if (glm::length(hull[i].at - a) <= kEps) posA = i;
      if (glm::length(hull[i].at - b) <= kEps) posB = i;
    }
    if (posA == hull.size() || posB == hull.size()) continue;
    // Counter-clockwise, the left side runs from b to a and the right side from a to b.
    std::vector<HullPoint> way;
    const size_t start = sideIndex == 0 ? posB : posA;
    const size_t stop = sideIndex == 0 ? posA : posB;
    for (size_t i = (start + 1) % hull.size(); i != stop; i = (i + 1) % hull.size()) way.push_back(hull[i]);
    if (sideIndex == 0) std::reverse(way.begin(), way.end());
    if (way.empty()) continue;
    double length = glm::length(way.front().at - a) + glm::length(b - way.back().at);
    for (size_t i = 0; i + 1 < way.size(); ++i) length += glm::length(way[i + 1].at - way[i].at);
    if (length < bestLength) {
      bestLength = length;
      bestWay = std::move(way);
    }
  }
  if (bestWay.empty()) return false;

  std::vector<RopePoint> inserted;
  for (size_t i = 0; i < bestWay.size(); ++i) {
    const V prev = i == 0 ? a : bestWay[i - 1].at;
    const V next = i + 1 == bestWay.size() ? b : bestWay[i + 1].at;
    RopePoint p = MakePoint(bestWay[i].at);
    const Collider* owner = group[static_cast<size_t>(bestWay[i].corner / kSlot)];
    p.obstacle = const_cast<Collider*>(owner);
    p.corner = bestWay[i].corner % kSlot;
    p.lap = LapsAt(owner, p.corner);
    p.turn = Cross(bestWay[i].at - prev, next - bestWay[i].at) >= 0 ? 1 : -1;
    maxLap_ = std::max(maxLap_, p.lap);
    inserted.push_back(std::move(p));
  }
  points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(segment + 1), inserted.begin(), inserted.end());
  MarkDirty(segment);
  return true;
}

}  // namespace platform
