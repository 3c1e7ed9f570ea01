/*
 * Moves a content rectangle behind a viewport by changing its anchored position. View and content
 * bounds are both measured in the space of the content's parent, so their differences can be added
 * directly to that position. Drag events place the content at once, while wheel events only add to
 * wheelLeft_. LateUpdate then plays out the wheel travel, the spring back from an edge and the
 * inertia, measures the drag speed, and last of all reports changed bounds through onValueChanged.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/number_check.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

namespace {

// How far content pulled `overStretch` past an edge is shown to move: the further it is
// pulled, the less it follows, never more than a view's length.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // A pull of 200 in a view of 400 gives (1 - 1 / 1.275) * 400, about 86. The result nears
  // viewSize but does not reach it.
  const float pulled = (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
  return overStretch < 0 ? -pulled : pulled;
}

// A critically damped spring toward `target`, reaching it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // A zero smoothTime jumps to the target, while a zero time step leaves the value where it is.
  // Both would otherwise lead to a division by zero or a meaningless speed.
  if (smoothTime <= 0 || dt <= 0) {
    velocity = 0;
    return dt > 0 ? target : current;
  }
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) without calling it: for x = 1 it gives 1 / 2.715, about 0.368.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    // Sitting exactly on the target, the spring also ends with zero speed, so it cannot swing to
    // the other side.
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

// Seconds over which a wheel step mostly lands: short enough to feel direct, long enough
// not to jump.
constexpr float kWheelGlideSeconds = 0.06f;

bool RectsClose(const Rect& a, const Rect& b) {
  constexpr float e = 1e-3f;
  return std::fabs(a.x - b.x) < e && std::fabs(a.y - b.y) < e && std::fabs(a.width - b.width) < e &&
         std::fabs(a.height - b.height) < e;
}

// Axis 0 is x and 1 is y, which lets one loop serve both directions. The overload on a non-const
// vector returns a reference for writing.
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.xMin() : r.yMin(); }
float Max(const Rect& r, int axis) { return axis == 0 ? r.xMax() : r.yMax(); }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

}  // namespace

RectTransform* ScrollRect::GetViewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(GetTransform());
}

// Empty without a content, a viewport or a parent for the content, so callers then compute with
// zero sizes.
Rect ScrollRect::GetViewBounds() const {
  const RectTransform* c = content.Get();
  const RectTransform* v = GetViewport();
  if (!c || !v || !c->GetParent()) return {};
  return RectInSpace(*v, *c->GetParent());
}

Rect ScrollRect::GetContentBounds() const {
  const RectTransform* c = content.Get();
  if (!c || !c->GetParent()) return {};
  Rect bounds = RectInSpace(*c, *c->GetParent());
  // Content smaller than the view scrolls nowhere: it is treated as view-sized, grown about
  // its pivot, so it rests where its pivot puts it.
  const Rect view = GetViewBounds();
  const Vector2 pivot = c->GetPivot();
  // For a view height of 300, content of 100 and pivot y of 1, the excess of 200 all goes below:
  // the top edge stays and the bottom drops by 200.
  if (const float excess = view.width - bounds.width; excess > 0) {
    bounds.x -= excess * pivot.x;
    bounds.width = view.width;
  }
  if (const float excess = view.height - bounds.height; excess > 0) {
    bounds.y -= excess * pivot.y;
    bounds.height = view.height;
  }
  return bounds;
}

// Returns the correction that brings the content back over the view after a shift by delta. With
// content from -500 to 0 and a view from -200 to 0, a shift of -30 opens a gap at the top and
// returns +30; a shift of 350 returns -50. Zero means no gap, or an axis that is switched off.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset(0, 0);
  if (movementType == MovementType::Unrestricted) return offset;
  const Rect c = GetContentBounds();
  const Rect v = GetViewBounds();
  const bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    const float min = Min(c, axis) + Axis(delta, axis);
    const float max = Max(c, axis) + Axis(delta, axis);
    // One gap at most can be open, since GetContentBounds makes the content at least as large as
    // the view.
    if (min > Min(v, axis)) {
      Axis(offset, axis) = Min(v, axis) - min;
    } else if (max < Max(v, axis)) {
      Axis(offset, axis) = Max(v, axis) - max;
    }
  }
  return offset;
}

Vector2 ScrollRect::GetNormalizedPosition() const {
  const Rect c = GetContentBounds();
  const Rect v = GetViewBounds();
  Vector2 out(0, 0);
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = Size(c, axis) - Size(v, axis);
    if (hidden <= 1e-4f) {
      // Everything shows: report the start, the left and the top.
      Axis(out, axis) = axis == 0 ? 0.0f : 1.0f;
    } else {
      // Content from -500 to 0 in a view from -200 to 0 hides 300, giving (-200 + 500) / 300 = 1,
      // the top. Content pulled past an edge gives values outside 0 to 1.
      Axis(out, axis) = (Min(v, axis) - Min(c, axis)) / hidden;
    }
  }
  return out;
}

// The inverse of GetNormalizedPosition: with 300 hidden and the view's lower edge at -200, a value
// of 0.5 puts the content's lower edge at -350. The value is not clamped, and the horizontal and
// vertical switches are not consulted.
void ScrollRect::SetNormalizedAxis(int axis, float value) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Rect bounds = GetContentBounds();
  const Rect view = GetViewBounds();
  const float hidden = Size(bounds, axis) - Size(view, axis);
  const float targetMin = Min(view, axis) - value * hidden;
  Vector2 position = c->GetAnchoredPosition();
  Axis(position, axis) += targetMin - Min(bounds, axis);
  // An unchanged position is not set again, as that would lay out the content and its child
  // elements for nothing.
  if (position != c->GetAnchoredPosition()) c->SetAnchoredPosition(position);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedAxis(0, position.x);
  SetNormalizedAxis(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }

// Measures in the content's parent because that space stays still while the content moves; in the
// content's own space, each drag step would change the pointer's coordinates.
bool ScrollRect::PointerInContentParent(Vector2 screen, Vector2& local) const {
  const RectTransform* c = content.Get();
  const RectTransform* v = GetViewport();
  if (!c || !v || !c->GetParent()) return false;
  Vector2 inViewport;
  if (!ScreenPointToLocalPoint(*v, screen, inViewport)) return false;
  return WorldToLocal2D(*c->GetParent(), v->TransformPoint(Vector3(inViewport, 0)), local);
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vector2 current = c->GetAnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) c->SetAnchoredPosition(position);
}

// Drops motion left from earlier, so that it does not mix with the drag that may follow.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*e*/) {
  velocity_ = {0, 0};
  wheelLeft_ = {0, 0};
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content || dragging_ || (!horizontal && !vertical)) return;
  Vector2 notches = e.scrollDelta;
  // A plain wheel only turns up and down: on a sideways list, down goes right.
  if (horizontal && !vertical && std::fabs(notches.y) > std::fabs(notches.x)) notches = {-notches.y, 0};
  if (vertical && !horizontal && std::fabs(notches.x) > std::fabs(notches.y)) notches = {0, -notches.x};
  // Turning up shows what is above, so the content moves down (and left for right).
  Vector2 step = -notches * scrollSensitivity;
  if (!horizontal) step.x = 0;
  if (!vertical) step.y = 0;
  // wheelLeft_ carries over between frames, so a bad number added once would spoil every later
  // step.
  if (!IsSaneNumber(step.x) || !IsSaneNumber(step.y)) return;
  velocity_ = {0, 0};
  wheelLeft_ += step;
}

void ScrollRect::GlideWheel(float dt) {
  RectTransform* c = content.Get();
  if (!c || wheelLeft_ == Vector2(0, 0) || dt <= 0) return;
  // Takes a share of the remainder that depends on elapsed time, not on frame count: at 60 frames
  // a second about 24 of 100 units go in the first frame.
  Vector2 move = wheelLeft_ * (1 - std::exp(-dt / kWheelGlideSeconds));
  for (int axis = 0; axis < 2; ++axis) {
    // The exponential never quite reaches zero, so a remainder under half a unit is moved at once.
    if (std::fabs(Axis(wheelLeft_, axis) - Axis(move, axis)) < 0.5f) Axis(move, axis) = Axis(wheelLeft_, axis);
  }
  wheelLeft_ -= move;
  if (movementType != MovementType::Unrestricted) {
    // The wheel stops at an edge; content already past one (springing back) is left to spring.
    const Vector2 before = CalculateOffset({0, 0});
    const Vector2 after = CalculateOffset(move);
    for (int axis = 0; axis < 2; ++axis) {
      if (Axis(before, axis) == 0 && Axis(after, axis) != 0) {
        Axis(move, axis) += Axis(after, axis);
        // Travel left over at the edge is dropped; otherwise it would keep pushing there and delay
        // a turn the other way.
        Axis(wheelLeft_, axis) = 0;
      }
    }
  }
  SetContentPosition(c->GetAnchoredPosition() + move);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content || (!horizontal && !vertical)) return;
  // When the pointer cannot be mapped, dragging_ stays false and OnDrag ignores the gesture.
  if (!PointerInContentParent(e.position, pointerStart_)) return;
  contentStart_ = content->GetAnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !IsActiveAndEnabled() || !content) return;
  Vector2 pointer;
  if (!PointerInContentParent(e.position, pointer)) return;
  // Worked out from the start of the drag, not from the last event, so edge corrections do not add
  // up and the content meets the pointer again on the way back.
  Vector2 position = contentStart_ + (pointer - pointerStart_);
  const Vector2 offset = CalculateOffset(position - content->GetAnchoredPosition());
  position += offset;
  // The position is at the edge by now, and the softened pull is put back on top. For a pull 200
  // past the edge of a 400 view, offset is -200 and the content ends about 86 past it.
  if (movementType == MovementType::Elastic) {
    const Rect view = GetViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentPosition(position);
}

// velocity_ is kept, so LateUpdate lets the content coast on at the speed measured during the
// drag.
void ScrollRect::OnEndDrag(PointerEventData& /*e*/) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
  wheelLeft_ = {0, 0};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  // Unscaled time keeps scrolling at its normal pace when game time is slowed or stopped.
  const float dt = Time::GetUnscaledDeltaTime();
  // Runs before the offset is taken, so the spring and inertia below start from the position the
  // wheel left.
  if (!dragging_) GlideWheel(dt);
  const Vector2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (offset != Vector2(0) || velocity_ != Vector2(0))) {
    Vector2 position = c->GetAnchoredPosition();
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = Axis(velocity_, axis);
      if (!enabled[axis]) {
        speed = 0;
        continue;
      }
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
        const float from = Axis(position, axis);
        Axis(position, axis) = SmoothDamp(from, from + Axis(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second: at 0.1, a speed of 1000
        // falls to 100, whatever the frame rate. Below 1 unit a second it is cut to zero to end
        // the long tail.
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < 1) speed = 0;
        Axis(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The bounds still show the old position, so the planned move is passed as the shift. Speed
      // is cleared on an axis that hits an edge.
      const Vector2 clamp = CalculateOffset(position - c->GetAnchoredPosition());
      position += clamp;
      if (clamp.x != 0) velocity_.x = 0;
      if (clamp.y != 0) velocity_.y = 0;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    const Vector2 measured = (c->GetAnchoredPosition() - previousPosition_) / dt;
    // Blends in the newest measurement, by about a sixth at 60 frames a second, so that one uneven
    // frame does not decide the release speed. Frames of 0.1 seconds or longer replace it
    // outright.
    velocity_ += (measured - velocity_) * Clamp01(dt * 10);
  }
  // Stored on frames without a drag too, so the first measurement of a drag covers a single frame.
  previousPosition_ = c->GetAnchoredPosition();
  ReportIfMoved();
}

void ScrollRect::ReportIfMoved() {
  const Rect contentBounds = GetContentBounds();
  const Rect viewBounds = GetViewBounds();
  // Compares with the last reported bounds, not those of the last frame, so slow drift adds up
  // until it is reported. A change of size counts as well, and reported_ forces the first report.
  if (reported_ && RectsClose(contentBounds, reportedContent_) && RectsClose(viewBounds, reportedView_)) return;
  reported_ = true;
  reportedContent_ = contentBounds;
  reportedView_ = viewBounds;
  // Content moved by a handler differs from the stored bounds and is reported in the next
  // LateUpdate.
  onValueChanged.Invoke(GetNormalizedPosition());
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("onValueChanged", &ScrollRect::onValueChanged)
      .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace platform
