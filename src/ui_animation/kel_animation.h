#pragma once
// The base of the small interface animations a KelObject gathers: each kind shows and hides
// one thing of its object (alpha, position, scale, a pulse, animator flags, or another element).

#include <string>

#include "platform/core/component.h"

namespace game {

class KelAnimation : public platform::Component {
 public:
  /// The default duration of the kinds, in seconds.
  static constexpr float ANIM_DUR = 0.5f;

  /// Plays the show animation (or sets the shown pose at once on an inactive object).
  virtual void Show() {}
  /// Plays the hide animation; `immediately` snaps to the hidden pose.
  virtual void Hide(bool /*immediately*/) {}

 protected:
  /// The object is active in the hierarchy, so tweens and routines may run on it.
  bool IsActive() const;
  /// The id of this component's tweens. Kinds stop only their own tweens, so a move and a
  /// scale on one element do not cut each other short.
  std::string TweenId() const;
  /// Stops this component's running tweens where they stand.
  void KillTweens() const;
};

}  // namespace game
