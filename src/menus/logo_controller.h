#pragma once
// The logo screen: counts the launch once per run, then after a pause shows its loading panel,
// which hands over to the menu three seconds later.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/statics.h"

namespace game {

class LoadingPanel;

class LogoController : public platform::Component {
 public:
  /// True once this run has counted its launch in SaveData.session.
  static inline platform::Static<bool> checkSession{false};

  /// The logo's loading panel, inactive at first.
  platform::Ref<LoadingPanel> loadPanel;
  /// Seconds the logo stays before the loading panel shows.
  float time = 0.5f;

  /// Counts the launch, once per run.
  void SetSession();
  void Start() override;
  static void Reflect(platform::TypeBuilder<LogoController>& t);

 private:
  platform::Routine Begin();
};

}  // namespace game
