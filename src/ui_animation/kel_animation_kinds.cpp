/*
 * Implements the animations that KelObject calls through the virtual Show and Hide. Fade, move and
 * scale stop their own tweens first, then either start a new one under the same id or set the
 * final pose directly. The pulse runs from Update, the switcher writes two flags, and the links
 * pass the call on to a target. Delays run as coroutines on the component itself, so targets are
 * held in Refs and tested again after a wait.
 */
#include "ui_animation/kel_animation_kinds.h"

#include <functional>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui_animation/animator_flags.h"
#include "ui_animation/kel_object.h"

namespace game {

using platform::Tweens;
using platform::Vector3;

namespace {

// Adds the group on first use, so a fade also works on an object that was built without one.
platform::CanvasGroup* GroupOf(const platform::Component& c) {
  platform::GameObject* go = c.GetGameObject();
  platform::CanvasGroup* group = go->GetComponent<platform::CanvasGroup>();
  return group ? group : go->AddComponent<platform::CanvasGroup>();
}

// Null when the object has a plain Transform; the move methods then do nothing.
platform::RectTransform* RectOf(const platform::Component& c) {
  return dynamic_cast<platform::RectTransform*>(c.GetTransform());
}

// The callback is taken by value so that the routine owns it; a reference could dangle once the
// wait outlives the caller.
platform::Routine After(float seconds, std::function<void()> then) {
  if (seconds > 0) co_await platform::WaitForSeconds{seconds};
  then();
}

// Gives an undelayed call the same Routine type as After, so LinkHide can choose between them in
// one expression.
platform::Routine NextStep(std::function<void()> then) {
  then();
  co_return;
}

}  // namespace

// ---- fade ----

void KelAnimationFade::Show() {
  platform::CanvasGroup* group = GroupOf(*this);
  KillTweens();
  if (IsActive()) {
    Tweens::Fade(group, 1, animDuration).SetId(TweenId());
  } else {
    group->alpha = 1;
  }
}

void KelAnimationFade::Hide(bool immediately) {
  platform::CanvasGroup* group = GroupOf(*this);
  KillTweens();
  // KelObject passes true from Awake and OnDisable, so this branch sets the pose an element starts
  // in.
  if (immediately) {
    group->alpha = 0;
  } else {
    Tweens::Fade(group, 0, animDuration).SetId(TweenId());
  }
}

void KelAnimationFade::Reflect(platform::TypeBuilder<KelAnimationFade>& t) {
  t.Field("animDuration", &KelAnimationFade::animDuration);
}

// ---- move ----

void KelAnimationMove::Show() {
  platform::RectTransform* rect = RectOf(*this);
  if (!rect) return;
  KillTweens();
  if (IsActive()) {
    Tweens::AnchorPos(rect, m_End, animDuration).SetEase(showEase).SetId(TweenId());
  } else {
    rect->SetAnchoredPosition(m_End);
  }
}

void KelAnimationMove::Hide(bool immediately) {
  platform::RectTransform* rect = RectOf(*this);
  if (!rect) return;
  KillTweens();
  if (immediately) {
    rect->SetAnchoredPosition(m_Start);
  } else {
    Tweens::AnchorPos(rect, m_Start, animDuration).SetEase(hideEase).SetId(TweenId());
  }
}

void KelAnimationMove::Move() {
  // Uses the same id as Show and Hide, so a later call to either one stops this move.
  if (platform::RectTransform* rect = RectOf(*this))
    Tweens::AnchorPos(rect, m_End, animDuration).SetEase(moveEase).SetId(TweenId());
}

// The three eases are not listed here, so they keep their defaults unless code sets them.
void KelAnimationMove::Reflect(platform::TypeBuilder<KelAnimationMove>& t) {
  t.Field("m_Start", &KelAnimationMove::m_Start)
      .Field("m_End", &KelAnimationMove::m_End)
      .Field("animDuration", &KelAnimationMove::animDuration)
      .Method("Move", &KelAnimationMove::Move);
}

// ---- scale ----

void KelAnimationScale::Show() {
  platform::Transform* t = GetTransform();
  KillTweens();
  if (IsActive()) {
    // OutBack carries the scale a little past 1 before it settles; InBack in Hide swells it
    // briefly before it shrinks to 0.
    Tweens::Scale(t, Vector3(1, 1, 1), ANIM_DUR).SetEase(platform::Ease::OutBack).SetId(TweenId());
  } else {
    t->SetLocalScale({1, 1, 1});
  }
}

void KelAnimationScale::Hide(bool immediately) {
  platform::Transform* t = GetTransform();
  KillTweens();
  if (immediately) {
    t->SetLocalScale({0, 0, 0});
  } else {
    Tweens::Scale(t, Vector3(0, 0, 0), ANIM_DUR).SetEase(platform::Ease::InBack).SetId(TweenId());
  }
}

// ---- pulse ----

void KelAnimationPScaleLoop::Show() {
  rectTransform = RectOf(*this);
  GetTransform()->SetLocalScale({1, 1, 1});
  // The timer is not reset: if the last hide came at 0.6 s, the first pulse follows 0.4 s after
  // this show.
  isAnimate = true;
}

void KelAnimationPScaleLoop::Hide(bool /*immediately*/) { isAnimate = false; }

void KelAnimationPScaleLoop::Update() {
  if (!isAnimate) return;
  timerAnimate += platform::Time::GetDeltaTime();
  if (timerAnimate < 1) return;
  // Starts again from zero and drops the excess: with 0.3 s frames the pulse comes at 1.2 s, and a
  // very long frame still gives just one.
  timerAnimate = 0;
  Tweens::PunchScale(GetTransform(), Vector3(0.25f, 0.25f, 0.25f), 1, 0, 0).SetEase(platform::Ease::Linear);
}

// ---- animator flags ----

void KelAnimationSwitcher::Awake() { m_Animator = GetGameObject()->GetComponent<AnimatorFlags>(); }

platform::Routine KelAnimationSwitcher::ShowAfterDelay() {
  co_await platform::WaitForSeconds{customDelay};
  // The animator is looked up after the wait because it may have been destroyed meanwhile.
  if (AnimatorFlags* animator = m_Animator.Get()) {
    animator->SetBool(showAnim_paramName, true);
    animator->SetBool(hideAnim_paramName, false);
  }
}

void KelAnimationSwitcher::Show() {
  // Show or Hide can arrive before Awake has run here, for instance from the Awake of a KelObject
  // on the same object, so the lookup is repeated while the reference is empty.
  if (!m_Animator) m_Animator = GetGameObject()->GetComponent<AnimatorFlags>();
  if (IsActive()) StartCoroutine(ShowAfterDelay());
}

void KelAnimationSwitcher::Hide(bool /*immediately*/) {
  if (!m_Animator) m_Animator = GetGameObject()->GetComponent<AnimatorFlags>();
  if (AnimatorFlags* animator = m_Animator.Get()) {
    // Clears the show flag before raising the hide flag, so a listener to `changed` never sees
    // both set during a hide.
    animator->SetBool(showAnim_paramName, false);
    animator->SetBool(hideAnim_paramName, true);
  }
}

void KelAnimationSwitcher::Reflect(platform::TypeBuilder<KelAnimationSwitcher>& t) {
  t.Field("customDelay", &KelAnimationSwitcher::customDelay)
      .Field("showAnim_paramName", &KelAnimationSwitcher::showAnim_paramName)
      .Field("hideAnim_paramName", &KelAnimationSwitcher::hideAnim_paramName);
}

// ---- links ----

namespace {

// Shared by both links: a show cancels a pending hide and the other way round.
template <class Link>
void LinkShow(KelAnimation& self, Link& link, float delay, bool active) {
  // The caller passes `active` in because IsActive is protected and out of reach for this free
  // function.
  self.StopAllCoroutines();
  if (!link) return;
  if (active) {
    // Captures a copy of the Ref, not the Link&, and tests it again when the delay ends, since the
    // target may be gone by then.
    self.StartCoroutine(After(delay, [target = link] {
      if (target) target->Show();
    }));
  } else {
    // An inactive object cannot run the routine, so the show is forwarded at once and the delay is
    // skipped.
    link->Show();
  }
}

template <class Link>
void LinkHide(KelAnimation& self, Link& link, float delay, bool delayHide, bool immediately, bool active) {
  self.StopAllCoroutines();
  if (!link) return;
  // A snap must not wait: when KelObject hides on disable, the target has to be hidden within the
  // same call.
  if (immediately || !active) {
    link->Hide(immediately);
    return;
  }
  auto hide = [target = link] {
    if (target) target->Hide(false);
  };
  // With a delay of 0.3, the hide waits 0.3 s if delayHide is set and has no timed wait otherwise.
  self.StartCoroutine(delayHide ? After(delay, hide) : NextStep(hide));
}

}  // namespace

void KelAnimationLink::Show() { LinkShow(*this, m_Link, delay, IsActive()); }
void KelAnimationLink::Hide(bool immediately) { LinkHide(*this, m_Link, delay, delayHide, immediately, IsActive()); }
void KelAnimationLink::Reflect(platform::TypeBuilder<KelAnimationLink>& t) {
  t.Field("m_Link", &KelAnimationLink::m_Link)
      .Field("delay", &KelAnimationLink::delay)
      .Field("delayHide", &KelAnimationLink::delayHide);
}

// The target's KelObject plays all its own animations in turn. The chain must not lead back to
// this object, because an immediate hide is forwarded synchronously and would never end.
void KelAnimationLinkObject::Show() { LinkShow(*this, m_Link, delay, IsActive()); }
void KelAnimationLinkObject::Hide(bool immediately) {
  LinkHide(*this, m_Link, delay, delayHide, immediately, IsActive());
}
void KelAnimationLinkObject::Reflect(platform::TypeBuilder<KelAnimationLinkObject>& t) {
  t.Field("m_Link", &KelAnimationLinkObject::m_Link)
      .Field("delay", &KelAnimationLinkObject::delay)
      .Field("delayHide", &KelAnimationLinkObject::delayHide);
}

}  // namespace game
