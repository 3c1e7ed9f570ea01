#pragma once
// Rides on a rope piece that wraps an obstacle: when the piece goes, the obstacle turns back
// into a plain wrappable obstacle with its normal outline.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class BoxDetectedWrap;

class WrappedObstacle : public platform::Component {
 public:
  platform::Ref<BoxDetectedWrap> obstacle;
  void OnDestroy() override;
};

}  // namespace game
