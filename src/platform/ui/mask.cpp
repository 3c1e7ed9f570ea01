/*
 * Registers the mask's single data field, showMaskGraphic, for reflection.
 */
#include "platform/ui/mask.h"

#include "platform/core/component_registry.h"

namespace platform {

void Mask::Reflect(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace platform
