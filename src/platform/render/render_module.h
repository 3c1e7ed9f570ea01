#pragma once
// Registers the drawing components (cameras and renderers) with the component registry, so
// prefab data can build them by type name and set every field.

namespace platform {

class ComponentRegistry;

/// Adds "Camera", "SpriteRenderer", "ShapeRenderer", "LineRenderer" and "TextMesh".
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace platform
