/*
 * Builds a tween from the component's fields and controls it through one handle. The first Play or
 * Restart calls Create, and later calls reuse that tween until Kill empties the handle. Create
 * picks the animated object through GetTarget, makes the tween for the chosen type and then
 * applies the settings common to all types. When the target or a component it needs is absent, it
 * logs an error and returns an empty tween, so a later Play tries again.
 */
#include "platform/ui/tween_animation.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void TweenAnimation::Play() {
  // Completion is tested before activity because a finished tween is kept, and it has to begin
  // again rather than resume.
  if (tween_.IsComplete()) {
    tween_.Restart();
  } else if (tween_.IsActive()) {
    tween_.Play();
  } else {
    tween_ = Create();
  }
}

void TweenAnimation::Restart() {
  if (tween_.IsActive()) {
    tween_.Restart();
  } else {
    tween_ = Create();
  }
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Kill() {
  tween_.Kill();
  // With the handle empty, the next Play goes through Create and reads the fields and target as
  // they are then.
  tween_ = {};
}

void TweenAnimation::Complete() { tween_.Complete(); }

void TweenAnimation::Start() {
  if (autoPlay) Play();
}

// The target can be another object that outlives this component, so the tween is ended here
// explicitly.
void TweenAnimation::OnDestroy() { Kill(); }

void TweenAnimation::SetTarget(Ref<GameObject> target) {
  target_ = target;
  // Remembers that a target was given. The reference alone reads as null both when none was set
  // and after the target is destroyed.
  hasTarget_ = target_ != nullptr;
}

// A destroyed target yields null here, not this component's own object, so Create reports it
// instead of animating the wrong thing.
GameObject* TweenAnimation::GetTarget() const { return hasTarget_ ? target_.Get() : GetGameObject(); }

Tween TweenAnimation::Create() {
  GameObject* go = GetTarget();
  if (!go) {
    Log::Error("TweenAnimation on '{}': the object it animates has been destroyed; nothing plays",
               GetGameObject()->GetName());
    return {};
  }
  Transform* transform = go->GetTransform();
  // Null for a plain Transform; the anchored types check it before use, and the others work
  // without it.
  auto* rect = dynamic_cast<RectTransform*>(transform);
  const auto needs = [go](const char* what) {
    Log::Error("TweenAnimation on '{}': animating it needs {}; nothing plays", go->GetName(), what);
    return Tween{};
  };

  Tween tween;
  switch (animationType) {
    case TweenAnimationType::Move: tween = Tweens::Move(transform, endValueV3, duration); break;
    case TweenAnimationType::LocalMove: tween = Tweens::LocalMove(transform, endValueV3, duration); break;
    case TweenAnimationType::AnchorPos:
      if (!rect) return needs("a RectTransform");
      tween = Tweens::AnchorPos(rect, Vector2(endValueV3), duration, snapping);
      break;
    case TweenAnimationType::Scale: tween = Tweens::Scale(transform, endValueV3, duration); break;
    case TweenAnimationType::PunchScale:
      tween = Tweens::PunchScale(transform, endValueV3, duration, vibrato, elasticity);
      break;
    case TweenAnimationType::ShakeAnchorPos:
      if (!rect) return needs("a RectTransform");
      tween = Tweens::ShakeAnchorPos(rect, duration, Vector2(endValueV3), vibrato, randomness, snapping, fadeOut);
      break;
    case TweenAnimationType::Fade: {
      // Looked up on the animated object, which may not be the one holding this component.
      auto* group = go->GetComponent<CanvasGroup>();
      if (!group) return needs("a CanvasGroup");
      tween = Tweens::Fade(group, endValueFloat, duration);
      break;
    }
    case TweenAnimationType::Rotate: tween = Tweens::Rotate(transform, endValueFloat, duration); break;
    case TweenAnimationType::LocalRotate: tween = Tweens::LocalRotate(transform, endValueFloat, duration); break;
  }
  Ref<TweenAnimation> self(this);
  // Turning auto-kill off keeps the completed tween alive, which Play and Restart depend on to run
  // it again.
  tween.SetEase(ease)
      .SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetId(id)
      .SetRelative(isRelative)
      .SetUnscaledTime(unscaledTime)
      .SetAutoKill(false)
      .OnComplete([self] {
        // The callback holds a Ref rather than a bare `this`, so a component destroyed in the
        // meantime is skipped.
        if (self) self->onComplete.Invoke();
      });
  return tween;
}

void TweenAnimation::Reflect(TypeBuilder<TweenAnimation>& t) {
  // `target` goes through SetTarget, not a plain field, so that hasTarget_ stays in step with it.
  t.Field("animationType", &TweenAnimation::animationType)
      .Setter("target", &TweenAnimation::SetTarget)
      .Field("endValueV3", &TweenAnimation::endValueV3)
      .Field("endValueFloat", &TweenAnimation::endValueFloat)
      .Field("duration", &TweenAnimation::duration)
      .Field("ease", &TweenAnimation::ease)
      .Field("delay", &TweenAnimation::delay)
      .Field("loops", &TweenAnimation::loops)
      .Field("loopType", &TweenAnimation::loopType)
      .Field("id", &TweenAnimation::id)
      .Field("autoPlay", &TweenAnimation::autoPlay)
      .Field("isRelative", &TweenAnimation::isRelative)
      .Field("unscaledTime", &TweenAnimation::unscaledTime)
      .Field("vibrato", &TweenAnimation::vibrato)
      .Field("elasticity", &TweenAnimation::elasticity)
      .Field("randomness", &TweenAnimation::randomness)
      .Field("snapping", &TweenAnimation::snapping)
      .Field("fadeOut", &TweenAnimation::fadeOut)
      .Field("onComplete", &TweenAnimation::onComplete)
      .Method("Play", &TweenAnimation::Play)
      .Method("Restart", &TweenAnimation::Restart)
      .Method("Pause", &TweenAnimation::Pause)
      .Method("Kill", &TweenAnimation::Kill)
      .Method("Complete", &TweenAnimation::Complete);
}

}  // namespace platform
