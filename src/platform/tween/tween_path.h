#pragma once
// TweenPath is the geometry of a path tween: a line through waypoints, straight or curved,
// measured by arc length so a tween moves along it at an even speed.

#include "platform/core/reflect.h"
#include "platform/math/math.h"

#include <array>
#include <vector>

namespace platform {

/// How a path passes through its waypoints.
enum class PathType {
  Linear,      ///< Straight segments.
  CatmullRom,  ///< A smooth curve through every waypoint.
};

/// Which axes a path tween drives.
enum class PathMode {
  Full3D,   ///< x, y and z follow the path.
  Plane2D,  ///< x and y follow the path; z stays the target's own.
};

template <>
struct EnumNames<PathType> {
  static constexpr std::array names{"Linear", "CatmullRom"};
};

template <>
struct EnumNames<PathMode> {
  static constexpr std::array names{"Full3D", "Plane2D"};
};

class TweenPath {
 public:
  /// A path through `points` in order (at least one). `resolution` is the number of samples
  /// per segment used to measure a curve (at least 1; straight segments are exact).
  TweenPath(std::vector<Vector3> points, PathType type, int resolution = 10);

  /// The point `fraction` (0..1, clamped) of the way along the path by length.
  Vector3 Evaluate(float fraction) const;
  /// Total length in world units (of the sampled curve for CatmullRom).
  float GetLength() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  /// The waypoints, first to last.
  const std::vector<Vector3>& GetPoints() const { return points_; }

 private:
  /// The point at parameter `u` (0..1) of segment `segment`.
  Vector3 SegmentPoint(size_t segment, float u) const;

  std::vector<Vector3> points_;
  PathType type_;
  int samplesPerSegment_;
  std::vector<float> lengths_;  // cumulative length at each sample, starting with 0
};

}  // namespace platform
