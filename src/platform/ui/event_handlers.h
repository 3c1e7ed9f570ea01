#pragma once
// The pointer events the interface event system sends to components: a component receives an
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
  /// Set by a handler to stop the event from reaching handlers further up the tree.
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

}  // namespace platform
