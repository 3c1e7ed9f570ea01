#pragma once
// One piece of a rope: a child object of the rope with no collider, placed on a stretch of at
// most the rope's piece length between two of its points. It knows its stretch and the object
// under the wrap point at its front, which stays the same for the piece's whole life.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace platform {

class Rope;

class RopePiece : public Component {
 public:
  /// The rope that made this piece, or null once it is gone.
  Rope* GetRope() const { return rope_.Get(); }
  /// Where the piece starts (front side) and ends, in world units.
  const Vector2& GetStart() const { return start_; }
  const Vector2& GetEnd() const { return end_; }
  float GetLength() const { return glm::length(end_ - start_); }
  /// The object the rope is wrapped round at the front of this piece's segment; null when the
  /// segment starts at the rope's front end or the object is gone.
  GameObject* GetWrapObject() const { return wrapObject_.Get(); }

 private:
  friend class Rope;
  Ref<Rope> rope_;
  Vector2 start_{0, 0};
  Vector2 end_{0, 0};
  Ref<GameObject> wrapObject_;
};

}  // namespace platform
