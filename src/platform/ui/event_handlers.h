#pragma once
// The pointer and wheel events the interface event system sends to components: a component receives an
// event by implementing the matching interface alongside Component.

#include "platform/math/math.h"

namespace platform {

class Camera;
class GameObject;

struct PointerEventData {
  int pointerId = 0;
  /// Screen pixels, origin bottom-left.
  Vector2 position{0, 0};
  /// Movement since the previous event of this pointer.
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  /// True once the pointer moved past the drag threshold while pressed.
  bool dragging = false;
  /// The object that received the press, and the one receiving drags.
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  /// The camera of the canvas that was hit (null for overlay canvases).
  const Camera* pressEventCamera = nullptr;
  /// The top-most element under the pointer for this event (null over no element).
  GameObject* pointerCurrentRaycast = nullptr;
  /// The element the pointer is over, as enter and exit events last reported it.
  GameObject* pointerEnter = nullptr;
  /// Wheel events: notches turned, x to the right and y away from the player (up).
  Vector2 scrollDelta{0, 0};
  /// True while a release here would still count as a click (no drag has begun).
  bool eligibleForClick = false;
  /// Set by a handler to keep the event from the element's remaining handlers. Events go to the
  /// nearest element up the tree that handles them, never further.
  bool used = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};

/// Sent on release over the element that received the press, when no drag happened.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// Sent at the press to the element that would receive a drag, before any movement (a scroll
/// view stops its inertia here).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

/// Sent when the wheel turns over the element (or a child that does not handle it).
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

/// Sent to every element of the branch the pointer moves into.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};

/// Sent to every element of the branch the pointer leaves.
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};

/// Sent when the element becomes the event system's selected object (focus).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

/// Sent when the element stops being the selected object.
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace platform
