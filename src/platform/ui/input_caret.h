#pragma once
// The blinking bar at the end of a focused input field's text. The input field adds it to
// its text object and shows it while it has focus; it draws after the Text beside it.

#include "platform/ui/graphic.h"

namespace platform {

class InputCaret : public Graphic {
 public:
  /// A dark bar that takes no touches.
  InputCaret();

  /// Bar width in canvas units.
  float width = 3;
  /// Blinks per second; 0 keeps the bar lit.
  float blinkRate = 0.85f;

  /// Shows or hides the bar; showing restarts the blink lit.
  void SetShown(bool shown);
  bool IsShown() const { return shown_; }
  /// True when the bar is drawn at this moment (shown, and in the lit half of the blink).
  bool IsLit() const;
  /// The bar's rectangle in the text's local space: after the last character, one line high.
  Rect GetCaretRect() const;

  Rect GetLocalDrawBounds() const override { return GetCaretRect(); }
  bool IsRaycastLocationValid(Vector2 /*local*/) const override { return false; }
  /// A flat quad while lit.
  void Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const override;

  /// Registers the fields data may set.
  static void Reflect(TypeBuilder<InputCaret>& t);

 private:
  bool shown_ = false;
  double shownSince_ = 0;
};

}  // namespace platform
