/*
 * Supplies the base row view's field registration, which registers nothing.
 */
#include "platform/ui/cell_view.h"

#include "platform/core/component_registry.h"

namespace platform {

void CellView::Reflect(TypeBuilder<CellView>& /*t*/) {}

}  // namespace platform
