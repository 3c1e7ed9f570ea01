/*
 * Draws a blinking bar at the end of the text on the same object. SetShown switches it on and off,
 * and Draw asks IsLit each time, so the blink comes from the unscaled clock and needs no update
 * step.
 */
#include "platform/ui/input_caret.h"

#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/ui/text.h"

namespace platform {

InputCaret::InputCaret() {
  // Keeps the caret from taking pointer hits meant for the elements it is drawn over.
  raycastTarget = false;
  color = Color(0.2f, 0.2f, 0.2f, 1);
}

void InputCaret::SetShown(bool shown) {
  // Only the change from hidden to shown restarts the blink, so repeated calls do not disturb it
  // and a new caret starts lit.
  if (shown && !shown_) shownSince_ = Engine::Current().GetTimeState().unscaledTime;
  shown_ = shown;
}

bool InputCaret::IsLit() const {
  if (!shown_ || !IsActiveAndEnabled()) return false;
  if (blinkRate <= 0) return true;
  const double period = 1.0 / blinkRate;
  // A blinkRate of 2 gives a period of 0.5 seconds, lit for the first 0.25. A rate of zero or less
  // returned above and stays lit.
  const double phase = std::fmod(Engine::Current().GetTimeState().unscaledTime - shownSince_, period);
  return phase < period * 0.5;
}

Rect InputCaret::GetCaretRect() const {
  const Text* text = GetComponent<Text>();
  if (!text) return {};
  const Rect bounds = text->GetTextBounds();
  const float line = text->GetLineHeight();
  // Centred on the right edge of the text: an edge at 120 with width 2 covers 119 to 121. It
  // stands one line high from the bottom of the bounds, beside the last line.
  return {bounds.xMax() - width * 0.5f, bounds.yMin(), width, line};
}

void InputCaret::Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const {
  if (!IsLit()) return;
  const Color c = GetDrawColor(groupAlpha);
  if (c.a <= 0) return;
  Vector2 corners[4];
  LocalRectToScreen(canvas, GetCaretRect(), corners);
  list.AddQuad(nullptr, corners, c);
}

void InputCaret::Reflect(TypeBuilder<InputCaret>& t) {
  ReflectGraphic(t);
  t.Field("width", &InputCaret::width).Field("blinkRate", &InputCaret::blinkRate);
}

}  // namespace platform
