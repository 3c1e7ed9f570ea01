#pragma once
// The base of every dialog-like panel: how it is laid out over its screen, shown and hidden.
// This build lays popups out and shows them plainly; their animations and the native-ad
// protocol of closing arrive with the menus.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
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
  /// Shows the popup growing from its collapsed scale.
  virtual void OpenMe1();
  /// Hides the popup.
  virtual void CloseMe();
  /// The close button's handler: the same as CloseMe.
  void BtnClose();

  static void Reflect(platform::TypeBuilder<PopupProperties>& t);

 private:
  platform::Vector2 scale1{1.005f, 1.005f};
  platform::Vector2 scale2{0, 0};
};

}  // namespace game
