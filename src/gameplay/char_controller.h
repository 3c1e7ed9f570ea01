#pragma once
// The level's character: idles while the level runs and, once the hand reports the level
// finished, plays a win or lose reaction with its sound and switches level objects on and off
// so the scene shows the consequence.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
class SkeletonAnimation;
}

namespace game {

class HandControl;
class MusicController;

class CharController : public platform::Component {
 public:
  using Objects = std::vector<platform::Ref<platform::GameObject>>;

  platform::Ref<HandControl> hand;
  /// The character.
  platform::Ref<platform::SkeletonAnimation> sa;
  /// Secondary figures of a few levels.
  platform::Ref<platform::SkeletonAnimation> sa1;
  platform::Ref<platform::SkeletonAnimation> sa2;
  Objects objectDisableLose, objectDisableWin, objectOnableLose, objectOnableWin;
  Objects objectDisableLose1, objectDisableLose2, objectDisableLose3;
  Objects objectOnableLose1, objectOnableLose2, objectOnableLose3;
  Objects objectDisable;
  /// The reaction has started.
  bool donePlayAnim = false;
  platform::Ref<MusicController> _musicControl;

  /// Sets animation `name` on track 0 of the character.
  void PlayAnim(const std::string& name, bool loop);
  /// The same on each secondary figure that is set.
  void PlayAnim1(const std::string& name, bool loop);

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Reflect(platform::TypeBuilder<CharController>& t);
};

}  // namespace game
