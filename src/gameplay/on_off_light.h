#pragma once
// A prop whose animation switches another object: a lamp lights its glow on the idle loop's
// "on" event and puts it out on any other event of that loop. Screens and smoke derive from it.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace platform {
class SkeletonAnimation;
class TrackEntry;
struct AnimationEvent;
}  // namespace platform

namespace game {

class OnOffLight : public platform::Component {
 public:
  /// The object that is switched or retagged.
  platform::Ref<platform::GameObject> light;
  bool state = true;
  /// The animated prop whose events drive the switching.
  platform::Ref<platform::SkeletonAnimation> anim;

  /// Handles one event of `anim`; only events of its "Normal_Loop" animation count.
  virtual void EventFunc(platform::TrackEntry& trackEntry, const platform::AnimationEvent& e);
  /// Switches `light` off one second from now.
  platform::Routine OnOff();

  void Start() override;
  void OnDestroy() override;
  static void Reflect(platform::TypeBuilder<OnOffLight>& t);

 protected:
  /// True for events of the idle loop, the only ones props react to.
  static bool IsIdleLoop(const platform::TrackEntry& trackEntry);
  static bool IsOn(const platform::AnimationEvent& e);

 private:
  void Dispatch(platform::TrackEntry& trackEntry, const platform::AnimationEvent& e) { EventFunc(trackEntry, e); }
  bool subscribed_ = false;
};

}  // namespace game
