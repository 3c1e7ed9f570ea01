#pragma once
// Registers the interface components with the component registry, so prefab data can build
// whole screens: rectangles, canvases, graphics, controls, scroll views and lists.

namespace platform {

class ComponentRegistry;

/// Adds every interface component type under its class name (RectTransform, Canvas, Image,
/// Button, ...; the event system's settings component as "EventSystem"). Call it before
/// registering game types that derive from them (MyButton).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace platform
