#pragma once
// Fades and gates a whole branch of the interface: its alpha multiplies down the tree, and it
// can stop the branch from being interactable or from taking touches at all.

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace platform {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Stops the walk up the tree: groups above this one do not apply.
  bool ignoreParentGroups = false;

  /// The product of the alphas of every group on `go` and its ancestors.
  static float EffectiveAlpha(const GameObject* go);
  /// False when a group on `go` or above is not interactable.
  static bool IsInteractable(const GameObject* go);
  /// False when a group on `go` or above does not block raycasts.
  static bool BlocksRaycasts(const GameObject* go);

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace platform
