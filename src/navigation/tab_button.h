#pragma once
// A tab button the tab bar sizes and places, with hooks for its normal and selected looks.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class RectTransform;
}

namespace game {

class TabButton : public platform::Component {
 public:
  /// Takes the button's own rectangle.
  void Awake() override;
  /// Sizes the button to `width` and puts its left edge at `left`, measured from the bar's centre.
  virtual void Resize(float width, float left);
  /// The look of a tab that is not selected.
  virtual void SetNormal() {}
  /// The look of the selected tab.
  virtual void SetActive() {}

 protected:
  platform::Ref<platform::RectTransform> m_RectTransform;
};

}  // namespace game
