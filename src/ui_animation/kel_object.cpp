/*
 * Passes Show and Hide on to the animations found on the same object and switches the button
 * graphic's raycastTarget to match. The lookups happen on first use, so a call that comes before
 * Awake works too. Shake and PunchScale share canAnimate as a lock, taken before the tween starts
 * and released when it completes.
 */
#include "ui_animation/kel_object.h"

#include "platform/core/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui_animation/kel_animation.h"
#include "ui_animation/kel_animation_kinds.h"

namespace game {

void KelObject::Awake() { Hide(true); }
void KelObject::OnDisable() { Hide(true); }

void KelObject::FindAnims() {
  // The list is gathered once; an animation component added after the first Show or Hide is not
  // picked up.
  if (animsFound_) return;
  animsFound_ = true;
  for (KelAnimation* anim : GetGameObject()->GetComponents<KelAnimation>()) m_Anims.emplace_back(anim);
}

void KelObject::FindButtonTargetGraphic() {
  // Unlike the animation list, this lookup is repeated until a graphic is found.
  if (m_ButtonTargetGraphic) return;
  if (auto* button = GetGameObject()->GetComponent<platform::Button>()) m_ButtonTargetGraphic = button->targetGraphic;
}

void KelObject::Show() {
  FindAnims();
  FindButtonTargetGraphic();
  for (const auto& anim : m_Anims) {
    if (anim) anim->Show();
  }
  if (m_ButtonTargetGraphic) m_ButtonTargetGraphic->raycastTarget = true;
}

void KelObject::Hide(bool immediately) {
  FindAnims();
  FindButtonTargetGraphic();
  for (const auto& anim : m_Anims) {
    if (anim) anim->Hide(immediately);
  }
  if (m_ButtonTargetGraphic) m_ButtonTargetGraphic->raycastTarget = false;
}

void KelObject::Move() {
  if (auto* move = GetGameObject()->GetComponent<KelAnimationMove>()) move->Move();
}

void KelObject::Shake() {
  auto* rect = dynamic_cast<platform::RectTransform*>(GetTransform());
  if (!canAnimate || !rect) return;
  canAnimate = false;
  // Vibrato 10 over 0.5 s gives 5 jolts, which ShakeKeys turns into four offsets of 10, 7.5, 5 and
  // 2.5 and a return to the start.
  platform::Tweens::ShakeAnchorPos(rect, 0.5f, 10, 10, 40, false, true)
      .SetEase(platform::Ease::OutBack)
      .OnComplete([self = platform::Ref<KelObject>(this)] {
        // The Ref guards against the component being destroyed while the tween still runs.
        if (self) self->canAnimate = true;
      });
}

void KelObject::PunchScale() {
  if (!canAnimate) return;
  canAnimate = false;
  platform::Tweens::PunchScale(GetTransform(), {0.2f, 0.2f, 0.2f}, 0.5f, 10, 1)
      .OnComplete([self = platform::Ref<KelObject>(this)] {
        if (self) self->canAnimate = true;
      });
}

}  // namespace game
