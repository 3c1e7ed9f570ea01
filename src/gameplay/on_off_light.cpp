/*
 * Subscribes to the animation's events in Start, passes each one through Dispatch to the virtual
 * EventFunc, and unsubscribes in OnDestroy. A derived prop therefore only overrides EventFunc to
 * change the reaction.
 */
#include "gameplay/on_off_light.h"

#include "gameplay/tags.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace game {

using namespace platform;

namespace {
using Handler = Delegate<void(TrackEntry&, const AnimationEvent&)>;
}

void OnOffLight::Start() {
  if (!anim) return;
  // Binds Dispatch rather than EventFunc; its virtual call reaches the override of a derived prop.
  anim->GetAnimationState().onEvent.Add(Handler::Bind<&OnOffLight::Dispatch>(this));
  subscribed_ = true;
}

void OnOffLight::OnDestroy() {
  // Removal builds the same method and object pair that Start added; subscribed_ skips it when
  // Start had no anim.
  if (subscribed_ && anim) anim->GetAnimationState().onEvent.Remove(Handler::Bind<&OnOffLight::Dispatch>(this));
  subscribed_ = false;
}

bool OnOffLight::IsIdleLoop(const TrackEntry& trackEntry) { return trackEntry.GetAnimation().name == "Normal_Loop"; }

// An event without data counts as not "on", so EventFunc switches the light off for it.
bool OnOffLight::IsOn(const AnimationEvent& e) { return e.data && e.GetData().name == "on"; }

void OnOffLight::EventFunc(TrackEntry& trackEntry, const AnimationEvent& e) {
  if (!IsIdleLoop(trackEntry) || !light) return;
  light->SetActive(IsOn(e));
  Log::Debug("======lamp {}", IsOn(e) ? "on" : "off");
}

Routine OnOffLight::OnOff() {
  co_await WaitForSeconds{1};
  // The reference is tested after the wait, since it may have changed during that second.
  if (light) light->SetActive(false);
}

void OnOffLight::Reflect(TypeBuilder<OnOffLight>& t) {
  t.Field("light", &OnOffLight::light).Field("state", &OnOffLight::state).Field("anim", &OnOffLight::anim);
}

}  // namespace game
