/*
 * Turns pointer positions into a steering vector and moves the knob to match. In the plain
 * joystick a press is handled as a drag, which measures the pointer against the ring in screen
 * pixels, and a release resets everything. ApplyOffset and ShowKnobAt are not used by these
 * handlers; they are building blocks for derived joysticks, one setting input and knob, the other
 * only the knob.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Joystick::ClampJoystick() {
  if (joystickMode == JoystickMode::Horizontal) inputVector.y = 0;
  if (joystickMode == JoystickMode::Vertical) inputVector.x = 0;
}

Vector2 Joystick::InputFromOffset(Vector2 offset, float range) {
  // With a range of 50, an offset of (30, 0) gives (0.6, 0) and (80, 0) gives (1, 0). Testing the
  // range first also avoids dividing by zero.
  if (range > 0 && glm::length(offset) <= range) return offset / range;
  return Normalized(offset);
}

void Joystick::ApplyOffset(Vector2 offset, float range, float knobTravel) {
  inputVector = InputFromOffset(offset, range);
  // The knob moves before the clamp. In Horizontal mode, offset (30, 40) with range 100 and travel
  // 60 puts the knob at (18, 24) while the input ends as (0.3, 0).
  if (handle) handle->SetAnchoredPosition(inputVector * knobTravel);
  ClampJoystick();
}

void Joystick::ResetInput() {
  inputVector = {0, 0};
  if (handle) handle->SetAnchoredPosition({0, 0});
}

float Joystick::BackgroundWidth() const { return background ? background->GetSizeDelta().x : 0.0f; }

void Joystick::ShowKnobAt(Vector2 screenOffset, const Camera* eventCamera) {
  if (!handle || !background) return;
  float pixelsPerUnit = 1;
  if (eventCamera) {
    const float unitsPerPixel = eventCamera->GetWorldUnitsPerPixel();
    pixelsPerUnit = unitsPerPixel > 0 ? 1.0f / unitsPerPixel : 0.0f;
  }
  // Screen pixels to the ring's own units, which the knob's anchored position is in.
  const float pixelsPerRingUnit = std::fabs(background->GetLossyScale().x) * pixelsPerUnit;
  // A ring scaled to nothing, or a camera without a usable scale, leaves the knob where it was
  // instead of dividing by zero.
  if (pixelsPerRingUnit <= 0) return;
  Vector2 knob = screenOffset / pixelsPerRingUnit;
  // A ring 200 wide with a knob 80 wide gives a reach of 60, so the knob's rim stops at 100. A
  // knob wider than the ring stays centred.
  const float reach = std::max(0.0f, 0.5f * (background->GetSizeDelta().x - handle->GetSizeDelta().x));
  if (glm::length(knob) > reach) knob = Normalized(knob) * reach;
  handle->SetAnchoredPosition(knob);
}

void Joystick::OnPointerDown(PointerEventData& e) { OnDrag(e); }

void Joystick::OnDrag(PointerEventData& e) {
  if (!background) {
    Log::Warning("'{}' has no background; set the ring's RectTransform", GetGameObject()->GetName());
    return;
  }
  // The ring's centre and half size in screen pixels.
  const Vector3 centreWorld = background->TransformPoint(Vector3(background->GetRect().center(), 0));
  const Vector2 halfSize = background->GetRect().size() * 0.5f;
  const Vector3 lossy = background->GetLossyScale();
  Vector2 centre(centreWorld);
  float pixelsPerUnit = 1;
  if (e.pressEventCamera) {
    centre = Vector2(e.pressEventCamera->WorldToScreenPoint(centreWorld));
    const float unitsPerPixel = e.pressEventCamera->GetWorldUnitsPerPixel();
    pixelsPerUnit = unitsPerPixel > 0 ? 1.0f / unitsPerPixel : 0.0f;
  }
  const Vector2 radius(halfSize.x * std::fabs(lossy.x) * pixelsPerUnit,
                       halfSize.y * std::fabs(lossy.y) * pixelsPerUnit);
  // Without a visible size there is nothing to divide by, so the input goes to zero rather than
  // keeping its last value.
  if (radius.x <= 0 || radius.y <= 0) {
    ResetInput();
    return;
  }
  // Each axis is divided by its own radius, so the rim of a non-square ring still maps to length
  // 1.
  const Vector2 offset = (e.position - centre) / radius;
  inputVector = glm::length(offset) > 1 ? Normalized(offset) : offset;
  ClampJoystick();
  // Uses the ring's own units, not pixels: input 0.5, half size 100 and handleLimit 0.52 place the
  // knob at 26. The clamp came first, so the knob stays on the kept axis.
  if (handle) handle->SetAnchoredPosition(inputVector * halfSize * handleLimit);
}

void Joystick::OnPointerUp(PointerEventData&) { ResetInput(); }

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
  t.Field("handleLimit", &Joystick::handleLimit)
      .Field("joystickMode", &Joystick::joystickMode)
      .Field("inputVector", &Joystick::inputVector)
      .Field("background", &Joystick::background)
      .Field("handle", &Joystick::handle);
}

void RegisterJoystickComponents(ComponentRegistry& registry) { registry.Add<Joystick>("Joystick"); }

}  // namespace platform
