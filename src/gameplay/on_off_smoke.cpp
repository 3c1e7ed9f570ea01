/*
 * Reacts to the idle loop's events by changing the tag of the object in light, which this code
 * never switches on or off.
 */
#include "gameplay/on_off_smoke.h"

#include "gameplay/tags.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_data.h"

namespace game {

using namespace platform;

void OnOffSmoke::EventFunc(TrackEntry& trackEntry, const AnimationEvent& e) {
  if (!IsIdleLoop(trackEntry) || !light) return;
  // Until the first such event the object keeps the tag it was given elsewhere.
  light->SetTag(IsOn(e) ? tags::kWin : tags::kEnemy);
  Log::Debug("======smoke is {}", IsOn(e) ? "a goal" : "a hazard");
}

void OnOffSmoke::Reflect(TypeBuilder<OnOffSmoke>& t) { t.Base<OnOffLight>(); }

}  // namespace game
