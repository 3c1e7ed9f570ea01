#include "menus/select_hand.h"

#include "platform/core/component_registry.h"
#include "platform/ui/canvas_group.h"

namespace game {

void SelectHand::Reflect(platform::TypeBuilder<SelectHand>& t) {
  t.Base<PopupProperties>().Field("canvas", &SelectHand::canvas);
}

}  // namespace game
