/*
 * Turns pointer events and interactability into one of four visual states and fades the target
 * graphic to match. The pointer handlers record flags and call RefreshState, which works out the
 * state afresh through GetCurrentState and starts a transition when it differs from the one last
 * shown. Update makes the same call, so a change to `interactable` or to a canvas group shows
 * without any event. OnEnable and OnDisable drop the remembered state, so the next refresh applies
 * the look even if the state is the same.
 */
#include "platform/ui/selectable.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace platform {

/// Data writes a colour block as an object with the member names above.
template <>
struct FieldCodec<ColorBlock> {
  static void Read(const Json& j, ColorBlock& out, PrefabContext& ctx);
};

// Members the data leaves out keep the value `out` already holds, so a block naming just
// pressedColor changes that colour alone.
void FieldCodec<ColorBlock>::Read(const Json& j, ColorBlock& out, PrefabContext& ctx) {
  if (!j.is_object()) ctx.Fail("expects a colour block {\"normalColor\": ..., \"pressedColor\": ...}");
  static const std::set<std::string> kKeys = {"normalColor",   "highlightedColor", "pressedColor",
                                              "disabledColor", "colorMultiplier",  "fadeDuration"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!kKeys.count(it.key())) ctx.Fail("has the unknown colour-block member '" + it.key() + "'");
  }
  if (j.contains("normalColor")) FieldCodec<Color>::Read(j["normalColor"], out.normalColor, ctx);
  if (j.contains("highlightedColor")) FieldCodec<Color>::Read(j["highlightedColor"], out.highlightedColor, ctx);
  if (j.contains("pressedColor")) FieldCodec<Color>::Read(j["pressedColor"], out.pressedColor, ctx);
  if (j.contains("disabledColor")) FieldCodec<Color>::Read(j["disabledColor"], out.disabledColor, ctx);
  if (j.contains("colorMultiplier")) FieldCodec<float>::Read(j["colorMultiplier"], out.colorMultiplier, ctx);
  if (j.contains("fadeDuration")) FieldCodec<float>::Read(j["fadeDuration"], out.fadeDuration, ctx);
}

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::IsInteractable(GetGameObject());
}

// The order decides: Disabled wins over both pointer flags. Pressed needs both, so dragging off a
// held control shows Normal and coming back shows Pressed again.
Selectable::SelectionState Selectable::GetCurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() { EventSystem::Get().SetSelectedGameObject(GetGameObject()); }

void Selectable::OnPointerDown(PointerEventData& /*e*/) {
  // A refused press leaves pointerDown_ false, so a control enabled during the hold shows
  // Highlighted, not Pressed.
  if (!IsInteractable()) return;
  pointerDown_ = true;
  Select();
  RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& /*e*/) {
  // Cleared without asking IsInteractable, so a control disabled in mid-press does not come back
  // still pressed.
  pointerDown_ = false;
  RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData& /*e*/) {
  pointerInside_ = true;
  RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData& /*e*/) {
  pointerInside_ = false;
  RefreshState(false);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  hasShownState_ = false;
  RefreshState(true);
}

void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  hasShownState_ = false;
  // Bypasses RefreshState, which would read a control that is switched off as Disabled and tint it
  // so.
  DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update() { RefreshState(false); }

void Selectable::RefreshState(bool instant) {
  const SelectionState state = GetCurrentState();
  // Without this test the call from Update would start the same fade again on each run.
  if (hasShownState_ && state == shownState_) return;
  shownState_ = state;
  hasShownState_ = true;
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::ColorTint || !targetGraphic) return;
  const float scale = state == SelectionState::Pressed ? pressedScale : 1.0f;
  targetGraphic->CrossFadeScale(scale, instant ? 0.0f : colors.fadeDuration);
  Color tint = colors.normalColor;
  switch (state) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
  }
  const float k = colors.colorMultiplier;
  // Alpha is multiplied too: a multiplier of 2 takes the default disabled alpha from 0.5 to 1.
  tint = {tint.r * k, tint.g * k, tint.b * k, tint.a * k};
  targetGraphic->CrossFadeColor(tint, instant ? 0.0f : colors.fadeDuration, true);
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("colors", &Selectable::colors)
      .Field("pressedScale", &Selectable::pressedScale)
      .Method("Select", &Selectable::Select);
}

}  // namespace platform
