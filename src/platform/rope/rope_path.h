#pragma once
// The geometry of a wrapping rope: a polyline from its front end through the corners it is
// wrapped around to its back end. When an end moves, the segment next to it sweeps the triangle
// (last pivot, old end, new end); the first real corner it meets becomes a new pivot and the
// sweep goes on from there, and a pivot whose bend changes sign is let go. After every change
// each segment is checked against the solids, and one that passes through a solid (an end that
// jumped through a wall, an obstacle moved onto the rope) is led round it on the shorter side.

#include "platform/core/object.h"
#include "platform/math/math.h"

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class Collider;

/// What the rope needs of the world: the solid obstacles near a place.
class RopeObstacles {
 public:
  virtual ~RopeObstacles() = default;
  /// Fills `out` (cleared first) with the obstacles whose bounds overlap `bounds`; borrowed.
  virtual void Query(const Rect& bounds, std::vector<Collider*>& out) = 0;
  /// Changes whenever an obstacle's shape, place or layer may have changed.
  virtual std::uint64_t Version() const = 0;
};

/// One point of the rope: an end, or a corner it is wrapped around.
struct RopePoint {
  glm::dvec2 position{0, 0};
  /// Unique within its path; a segment is named by the id of its front point.
  std::uint64_t id = 0;
  /// The obstacle and outline corner this point wraps; null for a free end.
  Ref<Collider> obstacle;
  int corner = -1;
  /// +1 when the rope turns counter-clockwise round the corner (front to back), -1 clockwise.
  int turn = 0;
  /// 0 for the first turn round this corner, 1 for the next lap outside it, and so on.
  int lap = 0;
};

class RopePath {
 public:
  struct Settings {
    /// How far outside a corner the rope passes, in world units.
    double wrapOffset = 0.06;
    /// How much farther out each further lap round the same corner lies.
    double lapSpacing = 0.08;
    /// Two obstacles closer than this hold the rope as one: a corner between them is not a real
    /// corner, and a rope led round one of them goes round both (the rope never threads a gap
    /// narrower than this).
    double touchDistance = 0.06;
  };

  /// A rope of no length at the origin; Reset gives it its ends.
  RopePath();

  /// Read at every move; changing them affects only wraps made afterwards.
  Settings& GetSettings() { return settings_; }

  /// A straight rope from `front` to `back`.
  void Reset(const Vector2& front, const Vector2& back);
  /// Moves the back end to `position`, wrapping and unwrapping on the way.
  void MoveBack(const Vector2& position, RopeObstacles& world);
  /// Moves the front end to `position` the same way.
  void MoveFront(const Vector2& position, RopeObstacles& world);
  /// Draws the back end `length` units back along the rope, through its wrap points; returns
  /// how much was cut (less when the rope was shorter).
  double CutBack(double length);
  /// Draws the front end `length` units forward along the rope, the same way.
  double CutFront(double length);
  /// Leads every segment that passes through a solid round it. Only segments changed since the
  /// last check are looked at, unless the obstacles have changed.
  void Check(RopeObstacles& world);

  const std::vector<RopePoint>& Points() const { return points_; }
  /// The whole length in world units.
  double Length() const;
  /// Wrap points (neither end).
  int WrapCount() const { return static_cast<int>(points_.size()) - 2; }

 private:
  struct Candidate;
  void Sweep(glm::dvec2 from, const glm::dvec2& to, RopeObstacles& world);
  bool FindWrap(const glm::dvec2& from, const glm::dvec2& to, RopeObstacles& world, Candidate& best);
  int LapsAt(const Collider* obstacle, int corner) const;
  bool Detour(size_t segment, const Collider* solid, RopeObstacles& world);
  void Reverse();
  void MarkDirty(size_t point);
  RopePoint MakePoint(const glm::dvec2& position);

  Settings settings_;
  std::vector<RopePoint> points_;
  std::uint64_t nextId_ = 1;
  // Segments from this index on have changed since the last check.
  size_t dirtyFrom_ = 0;
  std::uint64_t checkedVersion_ = 0;
  int maxLap_ = 0;
  std::vector<Collider*> found_;  // query scratch
  std::vector<Collider*> near_;   // query scratch of Detour
  bool warnedStuck_ = false;
};

}  // namespace platform
