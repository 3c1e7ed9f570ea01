#pragma once
// On an obstacle the rope can wrap: shows the level's normal or wrapped outline material, so the
// player sees which obstacles the rope is holding on to.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class BoxDetectedWrap : public platform::Component {
 public:
  /// The renderer whose material is swapped.
  platform::Ref<platform::SpriteRenderer> mySprite;

  /// Gives `mySprite` the level's outline material `indexOutline` (0 normal, 1 wrapped).
  void SetOutline(int indexOutline);

  static void Reflect(platform::TypeBuilder<BoxDetectedWrap>& t);
};

}  // namespace game
