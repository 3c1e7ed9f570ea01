#pragma once
// Position, rotation and scale of an object relative to its parent, and the ordered list of
// its children. Every GameObject has exactly one, created with it.

#include "platform/core/component.h"
#include "platform/math/math.h"

#include <string>
#include <vector>

namespace platform {

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override = default;

  /// Local values, relative to the parent.
  const Vector3& GetLocalPosition() const { return localPosition_; }
  /// Virtual so a RectTransform can keep its anchored position in step.
  virtual void SetLocalPosition(const Vector3& p);
  const Quaternion& GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  const Vector3& GetLocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  /// Local rotation about z, in degrees.
  float GetLocalAngle() const { return AngleZ(localRotation_); }
  void SetLocalAngle(float degrees) { SetLocalRotation(RotationZ(degrees)); }

  /// World values.
  Vector3 GetPosition() const;
  void SetPosition(const Vector3& p);
  Quaternion GetRotation() const;
  void SetRotation(const Quaternion& q);
  /// World rotation about z, in degrees.
  float GetAngle() const { return AngleZ(GetRotation()); }
  /// The world scale, ignoring rotation skew.
  Vector3 GetLossyScale() const;
  /// The object's up and right axes in world space.
  Vector3 GetUp() const;
  Vector3 GetRight() const;

  Matrix4 GetLocalToWorldMatrix() const;
  Matrix4 GetWorldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;

  Transform* GetParent() const { return parent_; }
  /// Moves this object under `parent` (null: a root of its scene). With `worldPositionStays`
  /// the world position, rotation and scale are kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* GetRoot() const;
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  /// Position among the parent's children (or the scene's roots).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// A child by name, or by a path of names separated by '/'; null when absent.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* ancestor) const;

 protected:
  /// Writes the local position without any derived bookkeeping.
  void StoreLocalPosition(const Vector3& p) { localPosition_ = p; }

 private:
  friend class World;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace platform
