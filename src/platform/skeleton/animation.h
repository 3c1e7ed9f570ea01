#pragma once
// One named animation of a skeleton: keyframed bone rotation, translation and scale, slot
// attachment and colour switches, draw-order changes and timed events. Bone values are offsets
// from the setup pose (rotation and translation added, scale multiplied), so a rig can be
// re-posed without re-keying its animations. Every timeline holds its first key's value before
// that key and its last key's value after the last.

#include "platform/math/math.h"
#include "platform/skeleton/curve.h"

#include <string>
#include <vector>

namespace platform {

class Skeleton;

/// A value at a time; `curve` shapes the way from this key to the next one.
template <class T>
struct Keyframe {
  float time = 0;
  T value{};
  Curve curve;
};

/// The value of `keys` (sorted by time, not empty) at `time`: the first key's value before it,
/// the last key's after it.
float SampleKeys(const std::vector<Keyframe<float>>& keys, float time);
Vector2 SampleKeys(const std::vector<Keyframe<Vector2>>& keys, float time);
Color SampleKeys(const std::vector<Keyframe<Color>>& keys, float time);

/// The keyed properties of one bone; an empty list leaves that property alone.
struct BoneTimeline {
  int bone = 0;
  /// Degrees added to the setup rotation (values interpolate as written: 0 to 360 is a turn).
  std::vector<Keyframe<float>> rotate;
  /// World units added to the setup position.
  std::vector<Keyframe<Vector2>> translate;
  /// Factors multiplying the setup scale.
  std::vector<Keyframe<Vector2>> scale;
};

/// An attachment switch: from `time` on the slot shows attachment `attachment` (-1: nothing).
struct AttachmentKey {
  float time = 0;
  int attachment = -1;
};

struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<Keyframe<Color>> color;
};

/// From `time` on slots draw in `order` (slot indices, back to front); empty is the setup order.
struct DrawOrderKey {
  float time = 0;
  std::vector<int> order;
};

/// An event the animation raises when its clock reaches `time`, with its payload.
struct EventKey {
  float time = 0;
  /// Index into the skeleton's event definitions.
  int event = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class Animation {
 public:
  std::string name;
  /// Seconds; one loop of a looping animation.
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  /// Sorted by time.
  std::vector<DrawOrderKey> drawOrder;
  /// Sorted by time (keys at the same time keep their written order).
  std::vector<EventKey> events;

  /// Sets every property this animation keys on `skeleton` to its value at `time` seconds
  /// (0..duration); properties it does not key keep what the skeleton holds. Events are the
  /// animation state's business, not this call's.
  void Apply(Skeleton& skeleton, float time) const;
};

}  // namespace platform
