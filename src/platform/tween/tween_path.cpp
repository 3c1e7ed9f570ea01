#include "platform/tween/tween_path.h"

#include <algorithm>
#include <cassert>

namespace platform {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, int resolution)
    : points_(std::move(points)),
      type_(type),
      samplesPerSegment_(type == PathType::Linear ? 1 : std::max(resolution, 1)) {
  assert(!points_.empty() && "a path needs at least one point");
  if (points_.empty()) points_.push_back(Vector3(0));
  lengths_.push_back(0);
  Vector3 previous = points_.front();
  for (size_t segment = 0; segment + 1 < points_.size(); ++segment) {
    for (int s = 1; s <= samplesPerSegment_; ++s) {
      const Vector3 p = SegmentPoint(segment, static_cast<float>(s) / static_cast<float>(samplesPerSegment_));
      lengths_.push_back(lengths_.back() + glm::length(p - previous));
      previous = p;
    }
  }
}

Vector3 TweenPath::SegmentPoint(size_t segment, float u) const {
  const Vector3& p1 = points_[segment];
  const Vector3& p2 = points_[segment + 1];
  if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
  // Uniform Catmull-Rom; past either end the neighbour is mirrored, so the curve leaves the
  // first point and reaches the last one heading along the end segments.
  const Vector3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
  const Vector3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2 * 2.0f - p1;
  const float u2 = u * u;
  const float u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

Vector3 TweenPath::Evaluate(float fraction) const {
  const float total = GetLength();
  if (points_.size() < 2 || total <= 0) return points_.front();
  const float wanted = Clamp01(fraction) * total;
  // The first sample at or beyond the wanted length; the point lies in the interval before it.
  auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), wanted);
  if (it == lengths_.end()) return points_.back();
  const size_t sample = static_cast<size_t>(it - lengths_.begin());  // 1-based end of interval
  const float from = lengths_[sample - 1];
  const float span = *it - from;
  const float within = span > 0 ? (wanted - from) / span : 0.0f;
  const size_t segment = (sample - 1) / static_cast<size_t>(samplesPerSegment_);
  const int first = static_cast<int>((sample - 1) % static_cast<size_t>(samplesPerSegment_));
  const float u = (static_cast<float>(first) + within) / static_cast<float>(samplesPerSegment_);
  return SegmentPoint(segment, u);
}

}  // namespace platform
