/*
 * Inverts the lamp's rule on the idle loop's events: "on" deactivates the object in light, and any
 * other event, even one without data, activates it.
 */
#include "gameplay/on_off_tv.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_data.h"

namespace game {

using namespace platform;

void OnOffTv::EventFunc(TrackEntry& trackEntry, const AnimationEvent& e) {
  if (!IsIdleLoop(trackEntry) || !light) return;
  light->SetActive(!IsOn(e));
  Log::Debug("======screen {}", IsOn(e) ? "off" : "on");
}

void OnOffTv::Reflect(TypeBuilder<OnOffTv>& t) { t.Base<OnOffLight>(); }

}  // namespace game
