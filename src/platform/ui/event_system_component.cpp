/*
 * Copies the threshold set in scene data to the engine's event system when the component is
 * enabled; later changes to the field wait for the next enable.
 */
#include "platform/ui/event_system_component.h"

#include "platform/core/component_registry.h"
#include "platform/ui/event_system.h"

namespace platform {

void EventSystemComponent::OnEnable() { EventSystem::Get().pixelDragThreshold = pixelDragThreshold; }

void EventSystemComponent::Reflect(TypeBuilder<EventSystemComponent>& t) {
  t.Field("pixelDragThreshold", &EventSystemComponent::pixelDragThreshold);
}

}  // namespace platform
