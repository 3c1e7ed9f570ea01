#pragma once
// Connects the rope to the level: every new piece joins the level's live piece list, destroyed
// pieces are purged from it, and an obstacle a piece wraps ("boxnormal") lights up with the
// wrapped outline until that piece goes.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
class GameObject;
class Rope;
}  // namespace platform

namespace game {

class RopeHooks : public platform::Component {
 public:
  /// The rope on this object (found there when unset).
  platform::Ref<platform::Rope> rope;

  void Awake() override;
  void OnDestroy() override;
  static void Reflect(platform::TypeBuilder<RopeHooks>& t);

 private:
  void PieceCreated(platform::GameObject* piece);
  void PiecesDestroyed();
  void PieceWrapped(platform::GameObject* piece, platform::GameObject* obstacle);
  bool subscribed_ = false;
};

}  // namespace game
