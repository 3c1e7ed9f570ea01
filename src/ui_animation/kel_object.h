#pragma once
// The host of an interface element's KelAnimations: Show plays them all and lets touches reach
// the element's button, Hide plays (or snaps) them all and makes the button ignore touches. It
// also offers a shake and a scale punch, never two at once.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Graphic;
}

namespace game {

class KelAnimation;

class KelObject : public platform::Component {
 public:
  /// No shake or punch is running.
  bool canAnimate = true;

  virtual void Show();
  /// Hides every animation; `immediately` snaps them to their hidden poses.
  void Hide(bool immediately);
  /// Moves the element's KelAnimationMove to its shown spot.
  void Move();
  /// Shakes the element's position for 0.5 s, unless a shake or punch is running.
  void Shake();
  /// Punches the element's scale for 0.5 s, unless a shake or punch is running.
  void PunchScale();
  void FindAnims();
  void FindButtonTargetGraphic();
  const std::vector<platform::Ref<KelAnimation>>& GetAnims() const { return m_Anims; }

  /// An element starts hidden.
  void Awake() override;
  /// And snaps back to hidden whenever it is switched off.
  void OnDisable() override;

 private:
  std::vector<platform::Ref<KelAnimation>> m_Anims;
  bool animsFound_ = false;
  platform::Ref<platform::Graphic> m_ButtonTargetGraphic;
};

}  // namespace game
