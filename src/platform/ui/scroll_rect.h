#pragma once
// A scroll view: the player drags its content inside the viewport, horizontally and/or
// vertically; on release the content glides on with inertia, slowing by the deceleration
// rate, and springs back (elastic) or stops (clamped) at the edges. A wheel turn glides the
// content a step per notch and stops at the edges whatever the movement type. The normalised position
// runs 0..1 on each axis, with 1 at the top for vertical scrolling.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/ui/event_handlers.h"

namespace platform {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  /// What happens at the content's edges.
  enum class MovementType {
    /// The content can go anywhere.
    Unrestricted,
    /// The content can be pulled past an edge and springs back.
    Elastic,
    /// The content stops at the edges.
    Clamped
  };

  /// The scrolled rectangle, normally a child of the viewport.
  Ref<RectTransform> content;
  /// The visible window; this object's rectangle when unset.
  Ref<RectTransform> viewport;
  /// The axes the player can scroll.
  bool horizontal = true;
  bool vertical = true;
  /// Elastic by default.
  MovementType movementType = MovementType::Elastic;
  /// Elastic: seconds the spring takes to bring the content back.
  float elasticity = 0.1f;
  /// Whether released content glides on.
  bool inertia = true;
  /// The share of its speed the gliding content keeps after one second (0 stops at once).
  float decelerationRate = 0.135f;
  /// Content units one wheel notch scrolls; a wheel on a one-axis view scrolls that axis.
  float scrollSensitivity = 120;
  /// Raised with the normalised position whenever the content moved or resized.
  Event<Vector2> onValueChanged;

  /// The normalised position (0..1 per axis; 0 left and bottom, 1 right and top). An axis with
  /// nothing hidden reads as its start: 0 across, 1 up.
  Vector2 GetNormalizedPosition() const;
  /// Moves the content so the view shows `position` (per axis, as read).
  void SetNormalizedPosition(Vector2 position);
  float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
  /// 0 shows the left edge of the content, 1 the right.
  void SetHorizontalNormalizedPosition(float value);
  /// 1 shows the top of the content, 0 the bottom.
  float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
  /// 1 shows the top of the content, 0 the bottom.
  void SetVerticalNormalizedPosition(float value);

  /// Content speed in the content's parent units per second.
  Vector2 GetVelocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  /// Stops the glide, the wheel's included.
  void StopMovement() {
    velocity_ = {0, 0};
    wheelLeft_ = {0, 0};
  }
  /// The wheel distance still to glide, in content units.
  Vector2 GetPendingScroll() const { return wheelLeft_; }
  bool IsDragging() const { return dragging_; }

  /// The visible window's rectangle.
  RectTransform* GetViewport() const;
  /// The content's box in its parent's space, grown to the view's size when smaller.
  Rect GetContentBounds() const;
  /// The viewport's box in the content's parent space.
  Rect GetViewBounds() const;

  /// Drag handlers: a press stops the glide; a drag moves the content with the finger.
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  /// Wheel handler: adds the turn to the distance the content glides (and stops any fling).
  void OnScroll(PointerEventData& e) override;

  /// Stops any glide when the view is switched off.
  void OnDisable() override;
  /// Glides, springs back and reports movement (real time, so a paused game still scrolls).
  void LateUpdate() override;

  /// Registers the fields, the movement report and the callable StopMovement.
  static void Reflect(TypeBuilder<ScrollRect>& t);

 private:
  bool PointerInContentParent(Vector2 screen, Vector2& local) const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  void SetNormalizedAxis(int axis, float value);
  void ReportIfMoved();
  void GlideWheel(float dt);

  Vector2 velocity_{0, 0};
  Vector2 wheelLeft_{0, 0};
  bool dragging_ = false;
  Vector2 pointerStart_{0, 0};
  Vector2 contentStart_{0, 0};
  Vector2 previousPosition_{0, 0};
  Rect reportedContent_{};
  Rect reportedView_{};
  bool reported_ = false;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::ScrollRect::MovementType> {
  static constexpr std::array names{"Unrestricted", "Elastic", "Clamped"};
};
