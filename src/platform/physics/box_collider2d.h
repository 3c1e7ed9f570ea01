#pragma once
// A rectangle collider: `size` in the object's local units, centred on the offset, turned and
// scaled with its object.

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider2D : public Collider {
 public:
  /// Width and height in local units (1 x 1 by default); zero or negative sizes give no shape.
  const Vector2& GetSize() const { return size_; }
  void SetSize(const Vector2& size);

  /// "size" and the fields every collider has.
  static void Reflect(TypeBuilder<BoxCollider2D>& t);

 protected:
  void BuildShapes(const Vector2& scale, std::vector<ColliderShape>& out) const override;
  void BuildOutline(const Vector2& scale, std::vector<Vector2>& out) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace platform
