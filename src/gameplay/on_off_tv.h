#pragma once
// A screen prop: its picture is dark while a lamp on the same events would be lit.

#include "gameplay/on_off_light.h"
#include "platform/core/reflect.h"

namespace game {

class OnOffTv : public OnOffLight {
 public:
  void EventFunc(platform::TrackEntry& trackEntry, const platform::AnimationEvent& e) override;
  static void Reflect(platform::TypeBuilder<OnOffTv>& t);
};

}  // namespace game
