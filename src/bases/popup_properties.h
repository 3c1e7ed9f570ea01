#pragma once
// The base of every dialog-like panel: how it is laid out over its screen, shown (plainly or
// growing from its collapsed scale) and hidden, and what its screen's native ad does after.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace platform {
class RectTransform;
}

namespace game {

class PopupProperties : public platform::Component {
 public:
  /// The panel that is laid out, scaled and slid.
  platform::Ref<platform::RectTransform> rect;
  /// Half the screen height in pixels (integer division), set by SetRect.
  float cameraX = 0;

  /// Stretches `rect` over its parent, collapsed (`effect`) or at rest, and reads the screen.
  void SetRect(bool effect);
  /// Shows the popup.
  virtual void OpenMe();
  /// Shows the popup growing: adds (1, 1) to its scale over 0.25 s, from collapsed to 1.
  virtual void OpenMe1();
  /// Hides the popup; the screen of the active scene then re-evaluates its native ad.
  virtual void CloseMe();
  /// The close button's handler: the same as CloseMe.
  void BtnClose();

  static void Reflect(platform::TypeBuilder<PopupProperties>& t);

 protected:
  /// The grow style's closing: shrinks by (1, 1) over 0.25 s, waits, hides and collapses.
  platform::Routine Close();

 private:
  platform::Vector2 scale1{1.005f, 1.005f};
  platform::Vector2 scale2{0, 0};
};

}  // namespace game
