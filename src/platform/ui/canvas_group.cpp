/*
 * Folds the canvas groups on an object and its ancestors into one answer per question. The three
 * queries share one upward walk and differ in how they combine the groups, by a product or a
 * logical and. Nothing is cached, so a changed group counts at the next call; a null object or a
 * branch without groups gives 1 or true.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"

namespace platform {

namespace {
template <class F>
void WalkGroups(const GameObject* go, F&& visit) {
  for (const GameObject* g = go; g;
       g = g->GetTransform()->GetParent() ? g->GetTransform()->GetParent()->GetGameObject() : nullptr) {
    bool stop = false;
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
      if (!group->IsEnabled()) continue;
      visit(*group);
      // The walk ends after this object's remaining groups are visited, so a group beside the
      // ignoring one still counts.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  WalkGroups(go, [&a](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::IsInteractable(const GameObject* go) {
  bool ok = true;
  WalkGroups(go, [&ok](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
  bool ok = true;
  WalkGroups(go, [&ok](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace platform
