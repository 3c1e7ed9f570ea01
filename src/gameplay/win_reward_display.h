#pragma once
// The win panel's trophy: shows the rewards the hand brought home (the level's own reward when
// nothing was carried), popping in and bobbing gently, side by side when there are two.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"

namespace platform {
class Image;
}

namespace game {

class WinRewardDisplay : public platform::Component {
 public:
  /// Images that show one reward each, in order; those without a reward are hidden.
  std::vector<platform::Ref<platform::Image>> slots;
  /// Canvas units between the centres of two rewards shown together.
  float spacing = 220;
  /// Seconds the pop-in takes.
  float popDuration = 0.45f;

  /// Fills the slots from what was brought home and starts the pop-in.
  void OnEnable() override;
  /// Pops in, then bobs.
  void Update() override;
  /// How many slots show a reward.
  int GetShown() const { return shown_; }

  static void Reflect(platform::TypeBuilder<WinRewardDisplay>& t);

 private:
  int shown_ = 0;
  float startTime_ = 0;
  std::vector<platform::Vector3> base_;
};

}  // namespace game
