/*
 * Routes a pointer click through the virtual Press, which invokes the bound handlers only while
 * the control is interactable.
 */
#include "platform/ui/button.h"

#include "platform/core/component_registry.h"

namespace platform {

void Button::OnPointerClick(PointerEventData& /*e*/) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

}  // namespace platform
