#pragma once
// Shows the KelObject of its element each time the element is switched on, after a delay, so
// the items of a menu or popup pop in as it opens; items with rising delays appear in turn.

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace game {

class KelShowOnEnable : public platform::Component {
 public:
  /// Seconds (scaled time) between the element being switched on and its show.
  float delay = 0;

  /// Starts the wait; a switch-off cancels it, and the KelObject snaps back to hidden.
  void OnEnable() override;
  static void Reflect(platform::TypeBuilder<KelShowOnEnable>& t);

 private:
  platform::Routine ShowLater();
};

}  // namespace game
