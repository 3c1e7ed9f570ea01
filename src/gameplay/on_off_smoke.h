#pragma once
// A cloud of smoke that is a goal zone after its animation's "on" event and a hazard after any other.

#include "gameplay/on_off_light.h"
#include "platform/core/reflect.h"

namespace game {

class OnOffSmoke : public OnOffLight {
 public:
  void EventFunc(platform::TrackEntry& trackEntry, const platform::AnimationEvent& e) override;
  static void Reflect(platform::TypeBuilder<OnOffSmoke>& t);
};

}  // namespace game
