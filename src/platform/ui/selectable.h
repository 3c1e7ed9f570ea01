#pragma once
// Base of the interface controls a player can operate (buttons, input fields): whether it is
// interactable, and a colour-tint transition that fades its target graphic between the
// normal, highlighted, pressed and disabled colours as the pointer and the state change.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/ui/event_handlers.h"

namespace platform {

class Graphic;

/// The tint colours of a selectable and how fast it fades between them.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Multiplies every colour (brightens above 1).
  float colorMultiplier = 1;
  /// Seconds of real time each fade takes.
  float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  /// How states show: not at all, or by tinting the target graphic.
  enum class Transition { None, ColorTint };
  /// The states a control shows.
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  /// Whether the player can operate it (canvas groups above can also forbid it).
  bool interactable = true;
  /// Colour tint by default.
  Transition transition = Transition::ColorTint;
  /// The graphic the tint applies to; the first graphic on the same object when unset.
  Ref<Graphic> targetGraphic;
  /// The tint of each state.
  ColorBlock colors;
  /// While pressed the target graphic is drawn this much smaller (1: no press-in); it eases
  /// over the colour block's fade time.
  float pressedScale = 0.92f;

  /// True when `interactable`, live, and every canvas group above allows interaction.
  bool IsInteractable() const;
  /// The state the tint shows now.
  SelectionState GetCurrentState() const;
  /// Makes this the event system's selected element.
  void Select();

  /// Pointer handlers: pressed and highlighted states follow the pointer; a press selects.
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override {}
  void OnDeselect() override {}

  /// Finds the target graphic when none was set.
  void Awake() override;
  /// Shows the current state at once.
  void OnEnable() override;
  /// Forgets the pointer and shows the normal colour at once.
  void OnDisable() override;
  /// Follows state changes that come from outside (interactable, canvas groups).
  void Update() override;

  /// Registers the fields and the callable Select.
  static void Reflect(TypeBuilder<Selectable>& t);

 protected:
  /// Moves the look to `state`; `instant` skips the fade. Subclasses may add looks.
  virtual void DoStateTransition(SelectionState state, bool instant);
  /// Re-evaluates the state and transitions when it changed.
  void RefreshState(bool instant);
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasShownState_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::Selectable::Transition> {
  static constexpr std::array names{"None", "ColorTint"};
};
