#pragma once
// The kinds of KelAnimation: fade, move, scale, a pulsing scale, animator flags, and links that
// forward to another animation or element after a delay. Each is a component of its own.

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/tween/ease.h"
#include "ui_animation/kel_animation.h"

#include <string>

namespace platform {
class RectTransform;
}

namespace game {

class AnimatorFlags;
class KelObject;

/// Fades the object's canvas group.
class KelAnimationFade : public KelAnimation {
 public:
  float animDuration = ANIM_DUR;
  void Show() override;
  void Hide(bool immediately) override;
  static void Reflect(platform::TypeBuilder<KelAnimationFade>& t);
};

/// Moves the object's anchored position between a hidden and a shown spot.
class KelAnimationMove : public KelAnimation {
 public:
  /// Anchored position when hidden.
  platform::Vector2 m_Start{0, 0};
  /// Anchored position when shown.
  platform::Vector2 m_End{0, 0};
  float animDuration = ANIM_DUR;
  platform::Ease showEase = platform::Ease::OutBack;
  platform::Ease hideEase = platform::Ease::InBack;
  platform::Ease moveEase = platform::Ease::OutQuad;

  void Show() override;
  void Hide(bool immediately) override;
  /// Moves to the shown spot with `moveEase`, without stopping running tweens.
  void Move();
  void SetStart(const platform::Vector3& v) { m_Start = {v.x, v.y}; }
  void SetEnd(const platform::Vector3& v) { m_End = {v.x, v.y}; }
  static void Reflect(platform::TypeBuilder<KelAnimationMove>& t);
};

/// Scales the object between 0 and 1.
class KelAnimationScale : public KelAnimation {
 public:
  void Show() override;
  void Hide(bool immediately) override;
};

/// A pulse of the scale once a second while shown.
class KelAnimationPScaleLoop : public KelAnimation {
 public:
  float timerAnimate = 0;
  bool isAnimate = false;
  platform::Ref<platform::RectTransform> rectTransform;

  void Show() override;
  void Hide(bool immediately) override;
  void Update() override;
};

/// Sets the "show" and "hide" flags of the object's animator.
class KelAnimationSwitcher : public KelAnimation {
 public:
  float customDelay = 0;
  std::string showAnim_paramName = "show";
  std::string hideAnim_paramName = "hide";

  void Awake() override;
  void Show() override;
  /// Sets the hide flags at once; `immediately` makes no difference.
  void Hide(bool immediately) override;
  static void Reflect(platform::TypeBuilder<KelAnimationSwitcher>& t);

 private:
  platform::Routine ShowAfterDelay();
  platform::Ref<AnimatorFlags> m_Animator;
};

/// Forwards show and hide to another animation after `delay` seconds.
class KelAnimationLink : public KelAnimation {
 public:
  platform::Ref<KelAnimation> m_Link;
  float delay = 0;
  /// Also wait before forwarding a hide.
  bool delayHide = true;

  void Show() override;
  void Hide(bool immediately) override;
  static void Reflect(platform::TypeBuilder<KelAnimationLink>& t);
};

/// Forwards show and hide to another element's KelObject after `delay` seconds.
class KelAnimationLinkObject : public KelAnimation {
 public:
  platform::Ref<KelObject> m_Link;
  float delay = 0;
  bool delayHide = true;

  void Show() override;
  void Hide(bool immediately) override;
  static void Reflect(platform::TypeBuilder<KelAnimationLinkObject>& t);
};

}  // namespace game
