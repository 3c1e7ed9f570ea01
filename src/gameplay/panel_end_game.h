#pragma once
// On the end-of-level panel: refreshes the collapsible banner when the panel first shows.

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace game {

class PanelEndGame : public platform::Component {
 public:
  void Start() override;
  static void Reflect(platform::TypeBuilder<PanelEndGame>& t);
};

}  // namespace game
