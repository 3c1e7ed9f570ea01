/*
 * Forwards a component's questions to its game object and its requests to the current world or the
 * engine's routine runner, keeping no state of its own here.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace platform {

Transform* Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::GetTag() const { return gameObject_->GetTag(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) { CurrentWorld().SetEnabled(this, enabled); }

// The enabled flag alone is not enough: a component with it set still answers false under an
// inactive parent.
bool Component::IsActiveAndEnabled() const { return IsAlive() && enabled_ && gameObject_->IsActiveInHierarchy(); }

Coroutine Component::StartCoroutine(Routine routine) {
  // The enabled flag is not tested, so a disabled component on an active object can still start
  // routines.
  if (!IsAlive() || !gameObject_->IsActiveInHierarchy()) {
    Log::Warning("A routine cannot start on '{}': the object is inactive", gameObject_->GetName());
    return {};
  }
  // Passing `this` as owner is what lets StopAllCoroutines find the routine later.
  return Engine::Current().GetRoutines().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine routine) { Engine::Current().GetRoutines().Stop(routine); }

void Component::StopAllCoroutines() { Engine::Current().GetRoutines().StopAll(this); }

}  // namespace platform
