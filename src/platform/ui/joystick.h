#pragma once
// The base of on-screen joysticks: a ring (`background`) and a knob (`handle`) on an interface
// element, turning presses and drags into an input vector of length at most 1. On its own it is
// a plain fixed joystick; a game joystick overrides the pointer handlers and builds its own
// steering from ApplyOffset and ResetInput.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/ui/event_handlers.h"

#include <array>

namespace platform {

class ComponentRegistry;
class RectTransform;

/// Which axes the input keeps.
enum class JoystickMode { AllAxis = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  /// How far the knob travels, as a share of the ring's half size (the plain joystick's reach).
  float handleLimit = 0.52f;
  JoystickMode joystickMode = JoystickMode::AllAxis;
  /// The current input: each component in -1..1, length at most 1.
  Vector2 inputVector{0, 0};
  /// The ring and the knob; the knob is placed by its anchored position, so it should be a
  /// child of the ring anchored at its centre.
  Ref<RectTransform> background;
  Ref<RectTransform> handle;

  /// `inputVector.x`.
  float Horizontal() const { return inputVector.x; }
  /// `inputVector.y`.
  float Vertical() const { return inputVector.y; }
  /// `inputVector`.
  Vector2 Direction() const { return inputVector; }

  /// Drops the axis the mode does not keep: y in Horizontal mode, x in Vertical mode.
  void ClampJoystick();

  /// Plain joystick: steers by the press as by a drag.
  void OnPointerDown(PointerEventData& e) override;
  /// Plain joystick: the input is the pointer's offset from the ring's centre over the ring's
  /// half size (screen pixels; the event camera projects a camera canvas, an overlay canvas is
  /// taken to be in screen pixels), limited to length 1; then the mode's clamp; then the knob.
  void OnDrag(PointerEventData& e) override;
  /// Zeroes the input and centres the knob.
  void OnPointerUp(PointerEventData& e) override;

  /// `offset` over `range` while the offset is no longer than `range`, else `offset` scaled to
  /// length 1 (zero when it is shorter than 0.00001). A range of 0 or less gives the latter.
  static Vector2 InputFromOffset(Vector2 offset, float range);
  /// The steering step shared by game joysticks: sets `inputVector` from `offset` and `range`,
  /// moves the knob to `inputVector` × `knobTravel`, then clamps to the mode, so the knob may
  /// show an axis that the input no longer has.
  void ApplyOffset(Vector2 offset, float range, float knobTravel);
  /// Zeroes `inputVector` and the knob's anchored position.
  void ResetInput();
  /// The ring's width (its size delta x), or 0 without a ring.
  float BackgroundWidth() const;
  /// Shows the knob `screenOffset` screen pixels from the ring's centre (the finger's offset),
  /// held inside the ring: its rim stops at the ring's edge. `eventCamera` is the camera that
  /// projects the ring's canvas (null for an overlay canvas, taken to be in screen pixels).
  /// Only the look: `inputVector` is left as it is.
  void ShowKnobAt(Vector2 screenOffset, const Camera* eventCamera);

  static void Reflect(TypeBuilder<Joystick>& t);
};

/// Adds Joystick (type name "Joystick") to `registry`; register it before joysticks derived
/// from it so they can inherit its fields.
void RegisterJoystickComponents(ComponentRegistry& registry);

}  // namespace platform

template <>
struct platform::EnumNames<platform::JoystickMode> {
  static constexpr std::array names{"AllAxis", "Horizontal", "Vertical"};
};
