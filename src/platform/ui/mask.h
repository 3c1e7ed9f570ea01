#pragma once
// A rectangular clip: the element's children draw only inside its rectangle and cannot be
// touched outside it (scroll views, tab pages).

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace platform {

class Mask : public Component {
 public:
  /// Whether the graphics on the mask's own object are drawn (hidden, they still take touches).
  bool showMaskGraphic = true;

  /// Registers the field data may set.
  static void Reflect(TypeBuilder<Mask>& t);
};

}  // namespace platform
