/*
 * Evaluates keyed timelines at one moment and writes the result to a skeleton. Apply goes through
 * the bone, slot and draw-order lists; KeyAt finds the key in force and, for values that blend,
 * Sample mixes it with its successor. Nothing is remembered between calls and bone values start
 * from the setup pose, so repeated or backward times do not accumulate. The lists must be sorted
 * by time.
 */
#include "platform/skeleton/animation.h"

#include <algorithm>

#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

namespace {
float Mix(float a, float b, float t) { return LerpUnclamped(a, b, t); }
Vector2 Mix(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Color Mix(const Color& a, const Color& b, float t) {
  return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
          LerpUnclamped(a.a, b.a, t)};
}

// Index of the last element whose time is at or before `time`, or -1 when all are later.
template <class Key>
int KeyAt(const std::vector<Key>& keys, float time) {
  // upper_bound steps past keys at exactly `time`, so the last of several equal times wins: with
  // keys at 0, 1, 1 and 2, time 1 gives index 2.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return static_cast<int>(after - keys.begin()) - 1;
}

template <class T>
T Sample(const std::vector<Keyframe<T>>& keys, float time) {
  const int i = KeyAt(keys, time);
  if (i < 0) return keys.front().value;
  // Covers a list with a single key too, and prevents reading a key past the end.
  if (i + 1 >= static_cast<int>(keys.size())) return keys.back().value;
  const Keyframe<T>& a = keys[static_cast<size_t>(i)];
  const Keyframe<T>& b = keys[static_cast<size_t>(i) + 1];
  const float span = b.time - a.time;
  // Keys at 1 and 3 sampled at 1.5 give 0.25, which the left key's curve then eases.
  const float percent = span > 0 ? (time - a.time) / span : 1.0f;
  return Mix(a.value, b.value, a.curve.Apply(percent));
}
}  // namespace

float SampleKeys(const std::vector<Keyframe<float>>& keys, float time) { return Sample(keys, time); }
Vector2 SampleKeys(const std::vector<Keyframe<Vector2>>& keys, float time) { return Sample(keys, time); }
Color SampleKeys(const std::vector<Keyframe<Color>>& keys, float time) { return Sample(keys, time); }

void Animation::Apply(Skeleton& skeleton, float time) const {
  std::vector<Bone>& posed = skeleton.GetBones();
  for (const BoneTimeline& t : bones) {
    Bone& bone = posed[static_cast<size_t>(t.bone)];
    const BoneData& setup = bone.GetData();
    if (!t.rotate.empty()) bone.rotation = setup.rotation + Sample(t.rotate, time);
    if (!t.translate.empty()) {
      const Vector2 offset = Sample(t.translate, time);
      bone.x = setup.x + offset.x;
      bone.y = setup.y + offset.y;
    }
    if (!t.scale.empty()) {
      const Vector2 factor = Sample(t.scale, time);
      bone.scaleX = setup.scaleX * factor.x;
      bone.scaleY = setup.scaleY * factor.y;
    }
  }
  std::vector<Slot>& shown = skeleton.GetSlots();
  for (const SlotTimeline& t : slots) {
    Slot& slot = shown[static_cast<size_t>(t.slot)];
    if (!t.attachment.empty()) {
      // KeyAt gives -1 before the first key; raising it to 0 makes that key hold from the start.
      const int i = std::max(KeyAt(t.attachment, time), 0);
      slot.SetAttachmentIndex(t.attachment[static_cast<size_t>(i)].attachment);
    }
    if (!t.color.empty()) slot.color = Sample(t.color, time);
  }
  if (!drawOrder.empty()) {
    skeleton.SetDrawOrder(drawOrder[static_cast<size_t>(std::max(KeyAt(drawOrder, time), 0))].order);
  }
}

}  // namespace platform
