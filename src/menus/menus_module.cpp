/*
 * Ties each menu component type to the text name under which scenes and prefabs ask for it. The
 * strings are therefore part of the content format: changing one breaks content that still uses
 * the old name, even when the class itself stays the same.
 */
#include "menus/menus_module.h"

#include "menus/loading_panel.h"
#include "menus/logo_controller.h"
#include "menus/menu_controller.h"
#include "menus/rating_pop_up.h"
#include "menus/select_hand.h"
#include "menus/select_level.h"
#include "menus/setting_pop_up.h"
#include "menus/text_need_translate.h"
#include "menus/warning_internet_panel.h"
#include "platform/core/component_registry.h"

namespace game {

void RegisterMenusComponents(platform::ComponentRegistry& registry) {
  registry.Add<WarningInternetPanel>("WarningInternetPanel");
  registry.Add<RatingPopUp>("RatingPopUp");
  // A shop's slot, row and popup need separate entries, since they are separate components:
  // SelectHand hands data to ManagerSlotHand rows, which pass it to SlotHand.
  registry.Add<SlotHand>("SlotHand");
  registry.Add<ManagerSlotHand>("ManagerSlotHand");
  registry.Add<SelectHand>("SelectHand");
  registry.Add<MultiLanguagePopup>("MultiLanguagePopup");
  registry.Add<SettingPopUp>("SettingPopUp");
  registry.Add<SlotLevel>("SlotLevel");
  registry.Add<ManagerSlotLevel>("ManagerSlotLevel");
  registry.Add<SelectLevel>("SelectLevel");
  registry.Add<LoadingPanel>("LoadingPanel");
  registry.Add<LogoController>("LogoController");
  registry.Add<TextNeedTranslate>("TextNeedTranslate");
  registry.Add<MenuController>("MenuController");
}

}  // namespace game
