#pragma once
// Clears the play-only overlays once a level has an outcome: the joystick's ring and the hint's
// hand and dashes do not stay drawn over the zoomed result.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace game {

class ResultViewTidy : public platform::Component {
 public:
  /// Objects hidden when the hand has won or lost (the joystick's look, the hint, the dashes).
  std::vector<platform::Ref<platform::GameObject>> hideOnOutcome;

  /// Hides them the first frame the hand reports a win or a loss.
  void Update() override;
  /// True once they have been hidden.
  bool IsTidied() const { return tidied_; }

  static void Reflect(platform::TypeBuilder<ResultViewTidy>& t);

 private:
  bool tidied_ = false;
};

}  // namespace game
