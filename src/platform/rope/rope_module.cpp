/*
 * Binds the rope's component types to fixed name strings in the caller's registry, so level data
 * naming them depends on these exact spellings.
 */
#include "platform/rope/rope_module.h"

#include "platform/core/component_registry.h"
#include "platform/rope/rope.h"
#include "platform/rope/rope_piece.h"
#include "platform/rope/rope_renderer.h"

namespace platform {

void RegisterRopeComponents(ComponentRegistry& registry) {
  registry.Add<Rope>("Rope");
  registry.Add<RopePiece>("RopePiece");
  registry.Add<RopeRenderer>("RopeRenderer");
}

}  // namespace platform
