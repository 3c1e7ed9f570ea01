#pragma once
// A clickable control: a click (release over the button that took the press, with no drag)
// invokes `onClick` when the button is interactable and the canvas groups above allow it.
// Game buttons that add something to every click (a sound) override Press.

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
 public:
  /// The handlers of a click; prefab data binds calls here.
  Event<> onClick;

  /// Routes a click to Press.
  void OnPointerClick(PointerEventData& e) override;
  /// The standard click: invokes `onClick` when live and interactable, else does nothing.
  /// Overrides that add to every click call this for the standard part.
  virtual void Press();

  /// Registers the fields and the callable Press (after Selectable's).
  static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace platform
