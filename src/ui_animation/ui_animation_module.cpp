/*
 * Makes the animation components available to data by name, along with the KelObject methods that
 * can be called by name.
 */
#include "ui_animation/ui_animation_module.h"

#include "platform/core/component_registry.h"
#include "ui_animation/animator_flags.h"
#include "ui_animation/kel_animation_kinds.h"
#include "ui_animation/kel_object.h"
#include "ui_animation/kel_show_on_enable.h"

namespace game {

void RegisterUiAnimationComponents(platform::ComponentRegistry& registry) {
  // Show is virtual, so a call through this pointer reaches a derived class's override. Hide and
  // Move are not listed in this chain.
  registry.Add<KelObject>("KelObject")
      .Method("Show", &KelObject::Show)
      .Method("Shake", &KelObject::Shake)
      .Method("PunchScale", &KelObject::PunchScale);
  registry.Add<KelShowOnEnable>("KelShowOnEnable");
  registry.Add<AnimatorFlags>("AnimatorFlags");
  // The base KelAnimation has no entry of its own; a new kind needs a line here before data can
  // name it.
  registry.Add<KelAnimationFade>("KelAnimationFade");
  registry.Add<KelAnimationMove>("KelAnimationMove");
  registry.Add<KelAnimationScale>("KelAnimationScale");
  registry.Add<KelAnimationPScaleLoop>("KelAnimationPScaleLoop");
  registry.Add<KelAnimationSwitcher>("KelAnimationSwitcher");
  registry.Add<KelAnimationLink>("KelAnimationLink");
  registry.Add<KelAnimationLinkObject>("KelAnimationLinkObject");
}

}  // namespace game
