#pragma once
// The shared, read-only description of a rig loaded from JSON: bones with their setup pose,
// slots with their attachments (SVG parts placed on a bone), event definitions and animations.
// Many skeletons can play one SkeletonData; assets/Skeletons/README.md documents the format.

#include "platform/core/resources.h"
#include "platform/math/math.h"
#include "platform/skeleton/animation.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Sprite;

/// A bone and its setup pose, relative to its parent (the skeleton's origin for the root).
struct BoneData {
  std::string name;
  int index = 0;
  /// Index of the parent bone, always smaller than `index`; -1 for a root.
  int parent = -1;
  /// World units.
  float x = 0, y = 0;
  /// Degrees, counter-clockwise.
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  /// Length in world units; informative (bones point along their local x axis).
  float length = 0;
};

/// A picture drawn on a slot's bone: a sprite centred on an offset in the bone's space.
struct Attachment {
  std::string name;
  /// Resource path of the sprite, as written in the data.
  std::string spritePath;
  std::shared_ptr<const Sprite> sprite;
  /// Placement in the bone's space: world units and degrees.
  float x = 0, y = 0;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  /// Drawn size in world units before scaling (the sprite's own size unless the data says).
  float width = 0, height = 0;
  /// Corners in the bone's space, bottom-left, bottom-right, top-right, top-left; made by the
  /// loader from the placement above (call UpdateCorners after changing it).
  Vector2 corners[4];

  /// Recomputes `corners` from the placement.
  void UpdateCorners();
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  /// Multiplies the attachment's colours.
  Color color = Color::White();
  /// Index into `attachments` shown in the setup pose; -1 for nothing.
  int setupAttachment = -1;
  std::vector<Attachment> attachments;

  /// Index of the attachment called `name`, or -1.
  int FindAttachment(const std::string& name) const;
};

/// A named event and its default payload; keys may override the payload.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class SkeletonData : public Asset {
 public:
  std::string name;
  /// Parents come before their children.
  std::vector<BoneData> bones;
  /// In setup draw order, back to front.
  std::vector<SlotData> slots;
  std::vector<EventData> events;
  std::vector<Animation> animations;

  /// Null when absent.
  const BoneData* FindBone(const std::string& boneName) const;
  const SlotData* FindSlot(const std::string& slotName) const;
  const EventData* FindEvent(const std::string& eventName) const;
  const Animation* FindAnimation(const std::string& animationName) const;
  /// Index or -1.
  int FindBoneIndex(const std::string& boneName) const;
  int FindSlotIndex(const std::string& slotName) const;
  int FindEventIndex(const std::string& eventName) const;

  /// Loads "<path>.json" and the sprites it names through `cache`. Bad content is an error
  /// naming the file and the item (bone, slot, attachment, animation, key).
  static std::shared_ptr<SkeletonData> LoadResource(ResourceCache& cache, const std::string& path, std::string* error);
  /// The same from text; `file` only names the source in messages.
  static std::shared_ptr<SkeletonData> FromText(const std::string& text, const std::string& file, ResourceCache& cache,
                                                std::string* error);
};

}  // namespace platform
