#pragma once
// One posable instance of a SkeletonData: bones with a local pose and a world transform in the
// skeleton's own space (its origin, y up, world units), slots with their current attachment
// and colour, and the current draw order. Animations write the local pose; UpdateWorldTransform
// turns it into positions that rendering and attached objects read.

#include "platform/math/math.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Attachment;
struct BoneData;
struct SlotData;
class SkeletonData;

class Bone {
 public:
  Bone(const BoneData& data, Bone* parent);

  const BoneData& GetData() const { return *data_; }
  const std::string& GetName() const;
  /// Null for a root; owned by the same skeleton.
  Bone* GetParent() const { return parent_; }

  /// Local pose relative to the parent: world units, degrees, factors.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

  void SetToSetupPose();
  /// Position in skeleton space (valid after Skeleton::UpdateWorldTransform).
  Vector2 GetWorldPosition() const { return {worldX_, worldY_}; }
  /// Direction of the bone's x axis in skeleton space, in degrees.
  float GetWorldRotation() const;
  /// Lengths of the bone's axes in skeleton space.
  Vector2 GetWorldScale() const;
  /// A point from the bone's space to skeleton space.
  Vector2 LocalToWorld(Vector2 local) const;
  /// A point from skeleton space to the bone's space (the origin when the bone is degenerate).
  Vector2 WorldToLocal(Vector2 world) const;

 private:
  friend class Skeleton;
  /// Combines the local pose with `parent`'s world transform (a, b, c, d, x, y).
  void UpdateWorld(float pa, float pb, float pc, float pd, float px, float py);

  const BoneData* data_;
  Bone* parent_;
  // World transform: [a b; c d] maps bone axes to skeleton space, (worldX_, worldY_) its origin.
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

class Slot {
 public:
  Slot(const SlotData& data, Bone& bone);

  const SlotData& GetData() const { return *data_; }
  const std::string& GetName() const;
  Bone& GetBone() const { return *bone_; }

  /// Multiplies the attachment's colours.
  Color color = Color::White();

  /// The attachment shown now, or null; owned by the skeleton data.
  const Attachment* GetAttachment() const;
  int GetAttachmentIndex() const { return attachment_; }
  /// Shows the slot's attachment at `index` (-1: nothing); an unknown index shows nothing.
  void SetAttachmentIndex(int index);
  /// Shows the slot's attachment called `name` (empty: nothing); false, and no change, if the
  /// slot has no such attachment.
  bool SetAttachment(const std::string& name);
  void SetToSetupPose();

 private:
  const SlotData* data_;
  Bone* bone_;
  int attachment_ = -1;
};

/// The animatable values of a whole skeleton, for blending two poses.
struct SkeletonPose {
  struct BoneValues {
    float x, y, rotation, scaleX, scaleY;
  };
  struct SlotValues {
    Color color;
    int attachment;
  };
  std::vector<BoneValues> bones;
  std::vector<SlotValues> slots;
  std::vector<int> drawOrder;
};

class Skeleton {
 public:
  /// An empty skeleton: no bones, nothing to draw.
  Skeleton();
  /// A skeleton in `data`'s setup pose, world transform up to date. Shares ownership of `data`.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  /// Null for an empty skeleton.
  const SkeletonData* GetData() const { return data_.get(); }
  const std::shared_ptr<const SkeletonData>& GetDataPtr() const { return data_; }

  std::vector<Bone>& GetBones() { return bones_; }
  const std::vector<Bone>& GetBones() const { return bones_; }
  std::vector<Slot>& GetSlots() { return slots_; }
  const std::vector<Slot>& GetSlots() const { return slots_; }
  /// Slots back to front, as they are drawn now; borrowed from this skeleton.
  const std::vector<Slot*>& GetDrawOrder() const { return drawOrder_; }
  /// Replaces the draw order with slot indices back to front; empty restores the setup order.
  /// A list that is not a permutation of the slots is ignored (asserted).
  void SetDrawOrder(const std::vector<int>& order);

  /// Null when absent; owned by this skeleton.
  Bone* FindBone(const std::string& name);
  const Bone* FindBone(const std::string& name) const;
  Slot* FindSlot(const std::string& name);
  const Slot* FindSlot(const std::string& name) const;
  /// The root bone, or null for an empty skeleton.
  Bone* GetRootBone() { return bones_.empty() ? nullptr : &bones_.front(); }

  /// Mirrors the whole figure: -1 flips an axis. Applied by UpdateWorldTransform.
  float scaleX = 1, scaleY = 1;
  /// Multiplies every slot's colour.
  Color color = Color::White();

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  /// Recomputes every bone's world transform from the local poses, parents first.
  void UpdateWorldTransform();

  /// Copies the animatable values into `out` (reusing its storage).
  void CapturePose(SkeletonPose& out) const;
  /// Puts back a pose captured from this skeleton.
  void RestorePose(const SkeletonPose& pose) { BlendPose(pose, pose, 0); }
  /// Writes `from` blended toward `to` by `alpha` (0..1): numbers interpolate, rotations the
  /// short way round, attachments and draw order switch to `to`'s at the halfway point.
  void BlendPose(const SkeletonPose& from, const SkeletonPose& to, float alpha);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<Slot*> drawOrder_;
};

}  // namespace platform
