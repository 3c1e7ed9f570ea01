#pragma once
// The event system's settings as a scene object, for scenes that set them in data; the event
// system itself exists without it.

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace platform {

class EventSystemComponent : public Component {
 public:
  /// Pixels a pressed pointer must move, beyond this, before a drag begins.
  float pixelDragThreshold = 10;

  /// Hands the settings to the engine's event system.
  void OnEnable() override;

  /// Registers the settings data may set.
  static void Reflect(TypeBuilder<EventSystemComponent>& t);
};

}  // namespace platform
