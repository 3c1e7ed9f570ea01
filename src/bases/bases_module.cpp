#include "bases/bases_module.h"

#include "bases/my_button.h"
#include "bases/observer.h"
#include "bases/popup_properties.h"
#include "bases/ui_properties.h"
#include "platform/core/component_registry.h"

namespace game {

void RegisterBasesComponents(platform::ComponentRegistry& registry) {
  // Before the subsystems: their screens and popups derive from these.
  registry.Add<UIProperties>("UIProperties");
  registry.Add<PopupProperties>("PopupProperties");
  registry.Add<MyButton>("MyButton");
  registry.Add<Observer>("Observer");
}

}  // namespace game
