/*
 * Lets the player pick a star count and confirm it. The star buttons and Awake set starSlect and
 * redraw from it, and BtnConfirmRate acts on the last value, so confirming without a tap counts as
 * five stars.
 */
#include "menus/rating_pop_up.h"

#include "bases/base_hooks.h"
#include "data/data_controller.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/services/url_opener.h"

namespace game {

using namespace platform;

void RatingPopUp::Awake() {
  starSlect = 5;
  DisplayStar();
}

void RatingPopUp::DisplayStar() {
  for (size_t i = 0; i < lstStar.size(); ++i) {
    // With starSlect 3, indices 0 to 2 are lit and the rest are switched off.
    if (lstStar[i]) lstStar[i]->SetActive(static_cast<int>(i) < starSlect);
  }
}

void RatingPopUp::BtnSlectStar(int type) {
  BaseHooks::Call(BaseHooks::playButtonSound);
  starSlect = type;
  DisplayStar();
}

void RatingPopUp::BtnConfirmRate() {
  if (DataController* data = DataController::Get()) data->saveData.isRate = true;
  if (starSlect > 3) Browser::OpenURL(kStoreUrl);
  // BtnClose plays the click, so confirming needs no sound of its own.
  BtnClose();
}

void RatingPopUp::BtnClose() {
  BaseHooks::Call(BaseHooks::playButtonSound);
  CloseMe();
}

void RatingPopUp::Reflect(TypeBuilder<RatingPopUp>& t) {
  t.Base<PopupProperties>()
      .Field("lstStar", &RatingPopUp::lstStar)
      .Method("BtnSlectStar", &RatingPopUp::BtnSlectStar)
      .Method("BtnConfirmRate", &RatingPopUp::BtnConfirmRate)
      .Method("BtnClose", &RatingPopUp::BtnClose);
}

}  // namespace game
