#include "menus/rating_pop_up.h"

#include "platform/core/component_registry.h"

namespace game {

void RatingPopUp::Reflect(platform::TypeBuilder<RatingPopUp>& t) { t.Base<PopupProperties>(); }

}  // namespace game
