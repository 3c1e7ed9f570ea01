#include "gameplay/result_view_tidy.h"

#include "gameplay/hand_control.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"

namespace game {

void ResultViewTidy::Update() {
  if (tidied_) return;
  const HandControl* hand = HandControl::Get();
  // A hit counts at once: the finger may still be down where it pressed.
  if (!hand || !(hand->isWin || hand->isLose || hand->isDone || hand->animLose != 0)) return;
  for (const platform::Ref<platform::GameObject>& object : hideOnOutcome) {
    if (object) object->SetActive(false);
  }
  tidied_ = true;
}

void ResultViewTidy::Reflect(platform::TypeBuilder<ResultViewTidy>& t) {
  t.Field("hideOnOutcome", &ResultViewTidy::hideOnOutcome);
}

}  // namespace game
