/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * up the parents on every call. Nothing is cached, so a change to a parent shows in its children
 * at once. World setters convert into the parent's space and store the local result, while
 * reparenting and root order go through the current world.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

void Transform::SetLocalPosition(const Vector3& p) { localPosition_ = p; }

void Transform::SetLocalRotation(const Quaternion& q) { localRotation_ = q; }

void Transform::SetLocalScale(const Vector3& s) { localScale_ = s; }

Matrix4 Transform::GetLocalToWorldMatrix() const {
  // Read from right to left: a point is scaled, then rotated, then moved, and only then goes
  // through the parent's matrix.
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ ? parent_->GetLocalToWorldMatrix() * local : local;
}

namespace {
// Inverse of one local transform, treating a zero scale on an axis as collapsing that axis
// (a popup laid out at scale (s, s, 0) must still map points to and from its plane).
Vector3 InverseLocal(const Transform& t, const Vector3& p) {
  // Undoes the steps in reverse order: move, rotation, scale. Unrotated at the origin with scale
  // (2, 2, 0), the point (4, 6, 3) becomes (2, 3, 0).
  Vector3 v = glm::inverse(t.GetLocalRotation()) * (p - t.GetLocalPosition());
  const Vector3& s = t.GetLocalScale();
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
}  // namespace

// Needs a non-zero scale on every axis up the chain, since a collapsed matrix has no inverse.
// InverseTransformPoint undoes one level at a time and copes with zeros.
Matrix4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(GetLocalToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // The outermost parent is undone first, so each level receives the point in its own parent's
  // space.
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return InverseLocal(*this, inParent);
}

// Uses rotation alone, so neither position nor scale changes the result and its length is kept.
Vector3 Transform::TransformDirection(const Vector3& local) const { return GetRotation() * local; }

Vector3 Transform::GetPosition() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::GetRotation() const { return parent_ ? parent_->GetRotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so the parent's inverse must stand on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->GetRotation()) * q : q);
}

// Multiplies axis by axis and ignores rotation, so it is only approximate under a rotated child of
// an unevenly scaled parent.
Vector3 Transform::GetLossyScale() const { return parent_ ? parent_->GetLossyScale() * localScale_ : localScale_; }

Vector3 Transform::GetUp() const { return GetRotation() * Vector3(0, 1, 0); }
Vector3 Transform::GetRight() const { return GetRotation() * Vector3(1, 0, 0); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so making a transform its own parent is refused too.
  // A cycle would leave the walks up the parents without an end.
  for (Transform* t = parent; t; t = t->parent_) {
    ERR_FAIL_IF(t == this, "'{}' cannot become a child of its own descendant", GetGameObject()->GetName());
  }
  // Read before Reparent, because these values depend on the old parent; below it, `parent_` is
  // the new one.
  const Vector3 worldPos = GetPosition();
  const Quaternion worldRot = GetRotation();
  const Vector3 worldScale = GetLossyScale();
  CurrentWorld().Reparent(GetGameObject(), parent);
  if (!worldPositionStays) SetLocalPosition(localPosition_);  // anchored layouts follow the new parent
  if (worldPositionStays) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos);
    localRotation_ = parent_ ? glm::inverse(parent_->GetRotation()) * worldRot : worldRot;
    if (parent_) {
      // World scale 6 under a parent scale of 2 gives local 3; an axis the parent collapses gets 0
      // rather than a division by zero.
      const Vector3 ps = parent_->GetLossyScale();
      localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localScale_ = worldScale;
    }
  }
}

Transform* Transform::GetRoot() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : CurrentWorld().SceneRoots(GetGameObject()->GetScene());
  auto it = std::find(list.begin(), list.end(), this);
  // A transform missing from the list also gives 0, the same answer as for the first sibling.
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : CurrentWorld().SceneRoots(GetGameObject()->GetScene());
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts the list without this transform: moving A to 1 in A, B, C gives B, A, C.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

// Relies on the clamp in SetSiblingIndex to turn a huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (!child->IsAlive() || child->GetGameObject()->GetName() != head) continue;
    if (slash == std::string::npos) return child;
    // When a matching child lacks the rest of the path, the search goes on, so a later sibling of
    // the same name can still match.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this transform, so it counts as its own child; a null ancestor gives false.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

}  // namespace platform
