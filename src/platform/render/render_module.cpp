/*
 * Binds type names to the component classes of the drawing code in one place, so that data naming
 * a component can create it.
 */
#include "platform/render/render_module.h"

#include "platform/core/component_registry.h"
#include "platform/render/camera.h"
#include "platform/render/dotted_line.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace platform {

// The strings are what prefab data refers to, so renaming one breaks the data that uses it, even
// if the class keeps its name.
void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<Camera>("Camera");
  registry.Add<SpriteRenderer>("SpriteRenderer");
  registry.Add<ShapeRenderer>("ShapeRenderer");
  registry.Add<LineRenderer>("LineRenderer");
  registry.Add<TextMesh>("TextMesh");
  registry.Add<DottedLine>("DottedLine");
}

}  // namespace platform
