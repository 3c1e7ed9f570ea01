/*
 * Listens to the topic while enabled and parents any reward that enters its trigger to itself. A
 * message naming a different id sets isReturn, which the trigger handler checks first.
 */
#include "gameplay/fake_double_win.h"

#include "bases/observer.h"
#include "gameplay/tags.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace game {

namespace {
// Adding and removing both build their delegate here, from the same method and object, so the two
// compare equal.
Observer::Callback Handler(FakeDoubleWin* holder) {
  return Observer::Callback::Bind<&FakeDoubleWin::offObject>(holder);
}
}  // namespace

void FakeDoubleWin::OnEnable() {
  if (Observer* observer = Observer::Instance()) observer->AddObserver(winDouble, Handler(this));
}

void FakeDoubleWin::OnDisable() {
  // A fresh delegate equal to the stored one removes it.
  if (Observer* observer = Observer::Instance()) observer->RemoveObserver(winDouble, Handler(this));
}

void FakeDoubleWin::offObject(const std::any& da) {
  // The pointer form yields null on a type mismatch instead of throwing. The sender must pass
  // exactly an int.
  const int* keeper = std::any_cast<int>(&da);
  if (!keeper) {
    platform::Log::Warning("FakeDoubleWin '{}': \"{}\" came without a holder id", GetGameObject()->GetName(),
                           winDouble);
    return;
  }
  platform::Log::Debug("======FakeDoubleWin {} told to keep {}", id, *keeper);
  if (*keeper != id) isReturn = true;
}

void FakeDoubleWin::OnTriggerEnter(platform::Collider* other) {
  if (isReturn || !other->CompareTag(tags::kReward) || !pos) return;
  platform::Transform* caught = other->GetTransform();
  // Parent first: the local position set next is measured from the new parent. It matches pos on
  // screen when pos is a direct child of this holder.
  caught->SetParent(GetTransform());
  caught->SetLocalPosition(pos->GetLocalPosition());
}

void FakeDoubleWin::Reflect(platform::TypeBuilder<FakeDoubleWin>& t) {
  t.Field("id", &FakeDoubleWin::id).Field("pos", &FakeDoubleWin::pos);
}

}  // namespace game
