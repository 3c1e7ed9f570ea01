#pragma once
// Pieces the tween makers share, here and in the modules that tween their own types (the
// interface toolkit's anchored positions and group alpha): keyframed offsets and the check
// for a null object.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/tween/ease.h"

namespace platform::detail {

/// An offset that runs through keyframes (first and last zero) in equal slices of the tween,
/// easing in and out of each so the motion has no corners. An ease that overshoots (Back,
/// Elastic) mirrors the motion through the rest position instead of stalling there.
template <class V>
V KeyframeOffset(const std::vector<V>& keys, float eased) {
  if (eased > 1) return -KeyframeOffset(keys, std::max(2 - eased, 0.0f));
  if (eased < 0) return -KeyframeOffset(keys, std::min(-eased, 1.0f));
  const size_t segments = keys.size() - 1;
  const float s = eased * static_cast<float>(segments);
  const size_t i = std::min(static_cast<size_t>(s), segments - 1);
  const float f = s - static_cast<float>(i);
  return keys[i] + (keys[i + 1] - keys[i]) * ApplyEase(Ease::InOutSine, f);
}

/// True, with an error naming the tween maker `where`, when `object` is null.
bool NullTweenTarget(const void* object, const char* where);

}  // namespace platform::detail
