#pragma once
// Shows what the hand brings home after a win: every carried reward is drawn above the reel and
// the hand, and two or more sit side by side at the carrying point instead of on top of each
// other.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"

namespace game {

class HandControl;

class CarriedRewards : public platform::Component {
 public:
  /// The hand's display of the level in play.
  static inline platform::Static<platform::Ref<CarriedRewards>> instance{};
  static CarriedRewards* Get() { return instance.get().Get(); }

  /// World units between the centres of rewards carried side by side.
  float spacing = 0.8f;
  /// Where carried rewards are drawn: above the hand's own sorting layer and order (each
  /// reward's pictures keep their order among themselves, ten apart per reward).
  std::string sortingLayerName = "Hand";
  int sortingOrder = 20;

  /// The rewards carried now that have something to show, the level's own reward first;
  /// empty before a win.
  const std::vector<platform::Ref<platform::GameObject>>& GetCarried() const { return carried_; }

  /// Registers this display as the level's.
  void Awake() override;
  /// Runs after the hand has moved its reward for the frame: lifts and spreads the rewards.
  void LateUpdate() override;

  static void Reflect(platform::TypeBuilder<CarriedRewards>& t);

  /// Offset of reward `index` of `count` from the carrying point: centred, `spacing` apart.
  static platform::Vector2 SideBySideOffset(int index, int count, float spacing);

 private:
  void Collect(const HandControl& hand);
  void Lift(platform::GameObject& reward, int order);

  std::vector<platform::Ref<platform::GameObject>> carried_;
  // The carrying point as the hand last set it, and where the own reward was put from it: the
  // hand does not move the reward every frame, and a spread must not drift from its own output.
  platform::Vector3 centre_{0, 0, 0};
  platform::Vector3 placed_{0, 0, 0};
  bool hasPlaced_ = false;
};

}  // namespace game
