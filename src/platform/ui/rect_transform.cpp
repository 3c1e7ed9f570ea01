/*
 * Derives an element's rectangle and local position from its anchors, pivot, anchored position and
 * size delta, measured against the parent's rectangle. Rectangles are not cached: GetRect asks up
 * the parent chain on each call. The setters here that change a layout value therefore store it
 * and then run UpdateLayout, which rewrites the stored local positions.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"

namespace platform {

Rect RectTransform::ParentRect() const {
  if (const auto* parent = dynamic_cast<const RectTransform*>(GetParent())) return parent->GetRect();
  return {};
}

// The pivot picks the point between split anchors: anchors 0 and 1, pivot 0.5 and a parent from x
// = -200 with width 400 give -200 + 400 * 0.5 = 0.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return Vector2(parent.x, parent.y) + parent.size() * anchor;
}

Rect RectTransform::GetRect() const {
  const Rect parent = ParentRect();
  const Vector2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::UpdateLayout() {
  const Vector2 local = AnchorReference(ParentRect()) + anchoredPosition_;
  // SetLocalPosition would rewrite anchoredPosition_, the input here. z has no anchored
  // counterpart and is kept.
  StoreLocalPosition(Vector3(local, GetLocalPosition().z));
  for (int i = 0; i < GetChildCount(); ++i) {
    if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->UpdateLayout();
  }
}

// Children need no new layout, because this element's position does not enter its rectangle.
void RectTransform::SetLocalPosition(const Vector3& p) {
  anchoredPosition_ = Vector2(p) - AnchorReference(ParentRect());
  StoreLocalPosition(p);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  anchorMin_ = v;
  UpdateLayout();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
  anchorMax_ = v;
  UpdateLayout();
}

void RectTransform::SetPivot(const Vector2& v) {
  pivot_ = v;
  UpdateLayout();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  anchoredPosition_ = v;
  UpdateLayout();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  sizeDelta_ = v;
  UpdateLayout();
}

// Keeps the opposite corner still. With pivot 0.5, size delta 100 and position 0, moving the
// offset from -50 to -30 gives size 80 and position 10, so the upper offset stays 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
  const Vector2 change = v - GetOffsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += change * (Vector2(1) - pivot_);
  UpdateLayout();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  const Vector2 change = v - GetOffsetMax();
  sizeDelta_ += change;
  anchoredPosition_ += change * pivot_;
  UpdateLayout();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const Rect r = GetRect();
  const Matrix4 m = GetLocalToWorldMatrix();
  corners[0] = Vector3(m * Vector4(r.xMin(), r.yMin(), 0, 1));
  corners[1] = Vector3(m * Vector4(r.xMin(), r.yMax(), 0, 1));
  corners[2] = Vector3(m * Vector4(r.xMax(), r.yMax(), 0, 1));
  corners[3] = Vector3(m * Vector4(r.xMax(), r.yMin(), 0, 1));
}

Rect RectTransform::GetWorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Taking extremes over all four corners also covers rotated or mirrored elements, giving the
  // enclosing box.
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Setter("anchorMin", &RectTransform::SetAnchorMin)
      .Setter("anchorMax", &RectTransform::SetAnchorMax)
      .Setter("pivot", &RectTransform::SetPivot)
      .Setter("anchoredPosition", &RectTransform::SetAnchoredPosition)
      .Setter("sizeDelta", &RectTransform::SetSizeDelta)
      .Setter("offsetMin", &RectTransform::SetOffsetMin)
      .Setter("offsetMax", &RectTransform::SetOffsetMax);
}

}  // namespace platform
