#pragma once
// A minimal animator: named bool parameters that a scene's state logic reads. It stands in for
// the animator state machine a KelAnimationSwitcher drives.

#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace game {

class AnimatorFlags : public platform::Component {
 public:
  /// Sets parameter `name`; raises `changed` when the value differs.
  void SetBool(const std::string& name, bool value);
  /// The parameter's value; false when never set.
  bool GetBool(const std::string& name) const;
  /// Raised with the parameter's name and new value.
  platform::Event<std::string, bool> changed;

 private:
  std::map<std::string, bool> values_;
};

}  // namespace game
