#include "ui_animation/kel_show_on_enable.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "ui_animation/kel_object.h"

namespace game {

void KelShowOnEnable::OnEnable() { StartCoroutine(ShowLater()); }

platform::Routine KelShowOnEnable::ShowLater() {
  // At least one frame, so the KelObject has hidden the element when it wakes, whatever the
  // order of the two components.
  co_await platform::NextFrame{};
  if (delay > 0) co_await platform::WaitForSeconds{delay};
  if (auto* host = GetGameObject()->GetComponent<KelObject>()) host->Show();
}

void KelShowOnEnable::Reflect(platform::TypeBuilder<KelShowOnEnable>& t) { t.Field("delay", &KelShowOnEnable::delay); }

}  // namespace game
