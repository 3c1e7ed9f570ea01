/*
 * Keeps one figure's live pose on top of shared, constant data. Bones and slots hold local values
 * that animations change; UpdateWorldTransform then derives the bones' world matrices, which stay
 * as they were until it runs again. CapturePose and BlendPose work on local values, attachments,
 * colours and draw order, so a blend needs that call afterwards.
 */
#include "platform/skeleton/skeleton.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/skeleton/skeleton_data.h"

namespace platform {

namespace {
// The signed difference b - a in degrees, folded into -180..180.
float ShortestAngle(float a, float b) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 is -340,
  // which becomes 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
}  // namespace

// --- Bone ---

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { SetToSetupPose(); }

const std::string& Bone::GetName() const { return data_->name; }

void Bone::SetToSetupPose() {
  x = data_->x;
  y = data_->y;
  rotation = data_->rotation;
  scaleX = data_->scaleX;
  scaleY = data_->scaleY;
}

// Builds the local rotation and scale matrix and multiplies it by the parent's. Columns (a, c) and
// (b, d) are the bone's x and y axes in the world. The position uses only the parent's matrix:
// under an unrotated parent at (10, 0) with scale 2, x = 3 lands at 16.
void Bone::UpdateWorld(float pa, float pb, float pc, float pd, float px, float py) {
  const float radians = rotation * kDeg2Rad;
  const float cos = std::cos(radians), sin = std::sin(radians);
  const float la = cos * scaleX, lb = -sin * scaleY;
  const float lc = sin * scaleX, ld = cos * scaleY;
  a_ = pa * la + pb * lc;
  b_ = pa * lb + pb * ld;
  c_ = pc * la + pd * lc;
  d_ = pc * lb + pd * ld;
  worldX_ = pa * x + pb * y + px;
  worldY_ = pc * x + pd * y + py;
}

// Taken from the x axis alone and within -180..180, so an unscaled root turned by 270 reads -90.
float Bone::GetWorldRotation() const { return std::atan2(c_, a_) * kRad2Deg; }

// Axis lengths are not negative, so a mirrored scale loses its sign here.
Vector2 Bone::GetWorldScale() const { return {std::sqrt(a_ * a_ + c_ * c_), std::sqrt(b_ * b_ + d_ * d_)}; }

Vector2 Bone::LocalToWorld(Vector2 local) const {
  return {a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_};
}

Vector2 Bone::WorldToLocal(Vector2 world) const {
  const float det = a_ * d_ - b_ * c_;
  // A bone scaled to zero on an axis has no inverse; the answer is then the local origin.
  if (std::fabs(det) < 1e-12f) return {0, 0};
  const float dx = world.x - worldX_, dy = world.y - worldY_;
  return {(d_ * dx - b_ * dy) / det, (a_ * dy - c_ * dx) / det};
}

// --- Slot ---

Slot::Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) { SetToSetupPose(); }

const std::string& Slot::GetName() const { return data_->name; }

const Attachment* Slot::GetAttachment() const {
  return attachment_ >= 0 ? &data_->attachments[static_cast<size_t>(attachment_)] : nullptr;
}

void Slot::SetAttachmentIndex(int index) {
  attachment_ = index >= 0 && index < static_cast<int>(data_->attachments.size()) ? index : -1;
}

bool Slot::SetAttachment(const std::string& name) {
  if (name.empty()) {
    attachment_ = -1;
    return true;
  }
  const int index = data_->FindAttachment(name);
  // An unknown name keeps the present attachment, whereas an empty one hides it and counts as
  // success.
  if (index < 0) return false;
  attachment_ = index;
  return true;
}

void Slot::SetToSetupPose() {
  color = data_->color;
  attachment_ = data_->setupAttachment;
}

// --- Skeleton ---

Skeleton::Skeleton() = default;

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  assert(data_ && "a skeleton needs its data");
  // Bones and slots point at each other by address, so the vectors must never reallocate.
  bones_.reserve(data_->bones.size());
  for (const BoneData& b : data_->bones) {
    // Takes the address of a bone already built, so the data must list parents before their
    // children.
    bones_.emplace_back(b, b.parent >= 0 ? &bones_[static_cast<size_t>(b.parent)] : nullptr);
  }
  slots_.reserve(data_->slots.size());
  for (const SlotData& s : data_->slots) slots_.emplace_back(s, bones_[static_cast<size_t>(s.bone)]);
  SetDrawOrder({});
  UpdateWorldTransform();
}

void Skeleton::SetDrawOrder(const std::vector<int>& order) {
  drawOrder_.clear();
  if (order.empty()) {
    for (Slot& s : slots_) drawOrder_.push_back(&s);
    return;
  }
  std::vector<bool> seen(slots_.size(), false);
  // Equal size, valid range and no repeats together make a permutation: with three slots, {0, 2,
  // 2} fails at the second 2. With asserts off, a bad list falls back to the setup order.
  bool valid = order.size() == slots_.size();
  for (int i : order) {
    if (!valid) break;
    valid = i >= 0 && i < static_cast<int>(slots_.size()) && !seen[static_cast<size_t>(i)];
    if (valid) seen[static_cast<size_t>(i)] = true;
  }
  assert(valid && "a draw order must name every slot once");
  if (!valid) {
    SetDrawOrder({});
    return;
  }
  for (int i : order) drawOrder_.push_back(&slots_[static_cast<size_t>(i)]);
}

Bone* Skeleton::FindBone(const std::string& name) {
  for (Bone& b : bones_) {
    if (b.GetName() == name) return &b;
  }
  return nullptr;
}

const Bone* Skeleton::FindBone(const std::string& name) const { return const_cast<Skeleton*>(this)->FindBone(name); }

Slot* Skeleton::FindSlot(const std::string& name) {
  for (Slot& s : slots_) {
    if (s.GetName() == name) return &s;
  }
  return nullptr;
}

const Slot* Skeleton::FindSlot(const std::string& name) const { return const_cast<Skeleton*>(this)->FindSlot(name); }

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& s : slots_) s.SetToSetupPose();
  SetDrawOrder({});
}

void Skeleton::UpdateWorldTransform() {
  // One pass suffices since parents come first. Roots take the skeleton's scale as their parent
  // matrix, so a negative scaleX mirrors the whole figure.
  for (Bone& b : bones_) {
    if (const Bone* p = b.GetParent()) {
      b.UpdateWorld(p->a_, p->b_, p->c_, p->d_, p->worldX_, p->worldY_);
    } else {
      b.UpdateWorld(scaleX, 0, 0, scaleY, 0, 0);
    }
  }
}

void Skeleton::CapturePose(SkeletonPose& out) const {
  // Clearing keeps the vectors' capacity, so a reused pose need not allocate again.
  out.bones.clear();
  out.slots.clear();
  out.drawOrder.clear();
  for (const Bone& b : bones_) out.bones.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
  for (const Slot& s : slots_) out.slots.push_back({s.color, s.GetAttachmentIndex()});
  for (const Slot* s : drawOrder_) out.drawOrder.push_back(s->GetData().index);
}

void Skeleton::BlendPose(const SkeletonPose& from, const SkeletonPose& to, float alpha) {
  assert(from.bones.size() == bones_.size() && to.bones.size() == bones_.size() && "poses of another skeleton");
  assert(from.slots.size() == slots_.size() && to.slots.size() == slots_.size() && "poses of another skeleton");
  alpha = Clamp01(alpha);
  for (size_t i = 0; i < bones_.size(); ++i) {
    const auto& f = from.bones[i];
    const auto& t = to.bones[i];
    Bone& b = bones_[i];
    b.x = LerpUnclamped(f.x, t.x, alpha);
    b.y = LerpUnclamped(f.y, t.y, alpha);
    // Goes the short way round: 350 to 10 at half gives 360, not 180. The result may leave 0..360,
    // which sine and cosine accept.
    b.rotation = f.rotation + ShortestAngle(f.rotation, t.rotation) * alpha;
    b.scaleX = LerpUnclamped(f.scaleX, t.scaleX, alpha);
    b.scaleY = LerpUnclamped(f.scaleY, t.scaleY, alpha);
  }
  // Attachments and draw order cannot be mixed, so they switch together at the halfway point.
  const bool second = alpha >= 0.5f;
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = Lerp(from.slots[i].color, to.slots[i].color, alpha);
    slots_[i].SetAttachmentIndex(second ? to.slots[i].attachment : from.slots[i].attachment);
  }
  SetDrawOrder(second ? to.drawOrder : from.drawOrder);
}

}  // namespace platform
