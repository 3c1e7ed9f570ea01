#include "gameplay/carried_rewards.h"

#include <algorithm>

#include "gameplay/hand_control.h"
#include "gameplay/tags.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"

namespace game {

using namespace platform;

namespace {

// A reward carries its pickup trigger as a child tagged as a reward.
bool IsReward(const GameObject& object) {
  const Transform* t = object.GetTransform();
  for (int i = 0; i < t->GetChildCount(); ++i) {
    if (t->GetChild(i)->GetGameObject()->CompareTag(tags::kReward)) return true;
  }
  return false;
}

// Something to see: a reward whose picture a holder took along carries nothing to show.
bool IsDrawn(const GameObject& object) { return !object.GetComponentsInChildren<Renderer>().empty(); }

}  // namespace

void CarriedRewards::Awake() { instance = Ref<CarriedRewards>(this); }

Vector2 CarriedRewards::SideBySideOffset(int index, int count, float gap) {
  if (count <= 1) return {0, 0};
  return {(static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * gap, 0};
}

void CarriedRewards::Collect(const HandControl& hand) {
  carried_.clear();
  if (hand._reward && IsDrawn(*hand._reward)) carried_.push_back(hand._reward);
  const Transform* t = hand.GetTransform();
  for (int i = 0; i < t->GetChildCount(); ++i) {
    GameObject* child = t->GetChild(i)->GetGameObject();
    if (!child->IsActiveSelf() || !IsReward(*child) || !IsDrawn(*child)) continue;
    if (std::find(carried_.begin(), carried_.end(), Ref<GameObject>(child)) == carried_.end()) {
      carried_.push_back(Ref<GameObject>(child));
    }
  }
}

void CarriedRewards::Lift(GameObject& reward, int order) {
  for (Renderer* r : reward.GetComponentsInChildren<Renderer>(true)) {
    if (r->sortingLayerName == sortingLayerName && r->sortingOrder >= sortingOrder) continue;
    // Keeps the order inside a reward: a treat in its gift box stays in the box.
    r->sortingLayerName = sortingLayerName;
    r->sortingOrder = order + r->sortingOrder;
  }
}

void CarriedRewards::LateUpdate() {
  HandControl* hand = GetComponent<HandControl>();
  if (!hand) hand = HandControl::Get();
  if (!hand || !hand->isWin) return;
  Collect(*hand);
  if (carried_.empty()) return;
  for (size_t i = 0; i < carried_.size(); ++i) Lift(*carried_[i], sortingOrder + 10 * static_cast<int>(i));

  Transform* own = carried_.front()->GetTransform();
  const Vector3 at = own->GetPosition();
  // Moved since we placed it: the hand set a new carrying point this frame.
  if (!hasPlaced_ || glm::length(at - placed_) > 1e-4f) centre_ = at;
  const int count = static_cast<int>(carried_.size());
  for (int i = 0; i < count; ++i) {
    const Vector2 offset = SideBySideOffset(i, count, spacing);
    Transform* t = carried_[static_cast<size_t>(i)]->GetTransform();
    t->SetPosition({centre_.x + offset.x, centre_.y + offset.y, t->GetPosition().z});
  }
  placed_ = own->GetPosition();
  hasPlaced_ = true;
}

void CarriedRewards::Reflect(TypeBuilder<CarriedRewards>& t) {
  t.Field("spacing", &CarriedRewards::spacing)
      .Field("sortingLayerName", &CarriedRewards::sortingLayerName)
      .Field("sortingOrder", &CarriedRewards::sortingOrder);
}

}  // namespace game
