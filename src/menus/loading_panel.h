#pragma once
// A screen's loading panel: once shown it loads its target scene in the background with the
// activation held back, and lets the scene replace the current one when the shared hand-over
// flag says so. On the first hand-over of a run it also asks for the app-open ad and reads the
// level catalogue.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace platform {
class AsyncOperation;
class Image;
class RectTransform;
}  // namespace platform

namespace game {

class LoadingPanel : public platform::Component {
 public:
  /// The load started when the panel first became active.
  std::shared_ptr<platform::AsyncOperation> currentLoadingOperation;
  /// The scene this panel loads.
  std::string scenes;
  /// The panel's sliding part.
  platform::Ref<platform::RectTransform> rect;
  /// The progress bar, filled as the wait goes on (optional).
  platform::Ref<platform::Image> bar;
  /// A mark that turns while the panel waits (optional).
  platform::Ref<platform::RectTransform> spinner;
  /// Seconds the bar takes to fill most of the way; the hand-over fills the rest.
  float fillSeconds = 1;

  void OnEnable() override;
  void Update() override;
  /// Slides `rect` in to x 0 over `time` seconds.
  void AppearLoading(float time);
  /// Slides `rect` back, then releases the load.
  platform::Routine DisappearLoading(float time);

  static void Reflect(platform::TypeBuilder<LoadingPanel>& t);

 private:
  void Animate();

  float oldRectTranX = 0;
  bool started_ = false;
  float shown_ = 0;
};

}  // namespace game
