#pragma once
// The transform of interface elements: a rectangle placed by anchors in its parent's rectangle,
// a pivot, an anchored position and a size delta, as in the usual interface layout model.
// Its local position follows from those values and the parent's rectangle; setting the local
// position changes the anchored position instead.

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

namespace platform {

class RectTransform : public Transform {
 public:
  RectTransform() = default;

  const Vector2& GetAnchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& v);
  const Vector2& GetAnchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& v);
  /// 0..1 over the rectangle; the point the position refers to and scaling happens about.
  const Vector2& GetPivot() const { return pivot_; }
  void SetPivot(const Vector2& v);
  /// The pivot's offset from the anchors' reference point, in parent units.
  const Vector2& GetAnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(const Vector2& v);
  /// The size beyond the anchors' span (the size itself when both anchors meet).
  const Vector2& GetSizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& v);
  /// Lower-left corner relative to the lower-left anchor.
  Vector2 GetOffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  void SetOffsetMin(const Vector2& v);
  /// Upper-right corner relative to the upper-right anchor.
  Vector2 GetOffsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1) - pivot_); }
  void SetOffsetMax(const Vector2& v);

  /// The rectangle in this element's own space (the pivot at the origin).
  Rect GetRect() const;
  Vector2 GetSize() const { return GetRect().size(); }
  /// World corners in the order bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  /// The world corners projected to a screen-aligned box (for drawing and hit tests when the
  /// element is not rotated).
  Rect GetWorldRect() const;

  void SetLocalPosition(const Vector3& p) override;
  /// Re-derives the local position of this element and its descendants from their anchored
  /// values (after a parent's size changed, for instance the screen).
  void UpdateLayout();

  static void Reflect(TypeBuilder<RectTransform>& t);

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parent) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace platform
