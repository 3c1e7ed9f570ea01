/*
 * Turns a request to animate a transform or a plain value into a TweenCore and hands it to the
 * current engine's TweenSystem. The factories refuse bad input with an empty handle, then go
 * through Launch, which fills in duration and target before the system takes ownership. A core
 * that needs a starting value reads it in Startup, and Apply then turns each eased factor into a
 * write. Plain motions are a getter and a setter around ValueCore, while blended scale, punch and
 * path have cores of their own because a start and an end are not enough for them.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_parts.h"
#include "platform/tween/tween_system.h"

namespace platform {

using detail::KeyframeOffset;

namespace {

float Mix(float a, float b, float t) { return a + (b - a) * t; }
template <class V>
V Mix(const V& a, const V& b, float t) {
  return a + (b - a) * t;
}
// Mixes channel by channel through the float overload, alpha included.
Color Mix(const Color& a, const Color& b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

template <class V>
V Add(const V& a, const V& b) {
  return a + b;
}
// Channels are summed without a clamp, so a relative tween from 0.8 by 0.5 heads for 1.3.
Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A value read once at start and written through a setter on every step.
template <class T>
class ValueCore : public detail::TweenCore {
 public:
  ValueCore(std::function<T()> getter, std::function<void(const T&)> setter, const T& end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

 protected:
  // Must run before the first Apply, since from_ and to_ hold only default values until then. With
  // `relative` the end is an offset: a start of 3 and an end of 2 run to 5, otherwise to 2.
  void Startup() override {
    from_ = getter_();
    to_ = relative ? Add(from_, end_) : end_;
  }
  void Apply(float eased) override { setter_(Mix(from_, to_, eased)); }

 private:
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  T end_;
  T from_{};
  T to_{};
};

// Writes only its share of the change, so several on one transform add up.
class BlendScaleCore : public detail::TweenCore {
 public:
  BlendScaleCore(Transform* transform, const Vector3& delta) : transform_(transform), delta_(delta) {}

 protected:
  // Replaces the share added by the previous step with the new one and leaves the rest of the
  // scale alone. With a delta of 1, eased values 0.25 and then 0.6 add 0.25 and then 0.35. It
  // works from the current scale, so it needs no Startup.
  void Apply(float eased) override {
    const Vector3 share = delta_ * eased;
    transform_->SetLocalScale(transform_->GetLocalScale() + share - applied_);
    applied_ = share;
  }

 private:
  Transform* transform_;
  Vector3 delta_;
  // The part of the delta now contained in the transform's scale; it must change together with
  // each write, or the next step would take back the wrong amount.
  Vector3 applied_{0, 0, 0};
};

// Swings the scale through a list of offsets from its start. Each write is absolute, built on
// start_, so unlike the blended scale it overrides scale changes made by others while it runs.
class PunchCore : public detail::TweenCore {
 public:
  PunchCore(Transform* transform, const Vector3& punch, float seconds, int vibrato, float elasticity)
      : transform_(transform) {
    // At least one swing is made, even for a tiny duration or a zero vibrato. A vibrato of 10 over
    // 0.5 seconds gives 5.
    const int swings = std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * seconds)));
    const float bounce = Clamp01(elasticity);
    keys_.push_back(Vector3(0));
    for (int i = 0; i < swings; ++i) {
      // Sizes fall linearly and every second swing goes to the far side, scaled by the elasticity.
      // Five swings at elasticity 1 give factors 1, -0.8, 0.6, -0.4 and 0.2; at elasticity 0 the
      // far-side keys are zero.
      const float size = static_cast<float>(swings - i) / static_cast<float>(swings);
      keys_.push_back(punch * size * (i % 2 == 0 ? 1.0f : -bounce));
    }
    // The closing zero key brings the scale back to start_.
    keys_.push_back(Vector3(0));
  }

 protected:
  void Startup() override { start_ = transform_->GetLocalScale(); }
  void Apply(float eased) override { transform_->SetLocalScale(start_ + KeyframeOffset(keys_, eased)); }

 private:
  Transform* transform_;
  std::vector<Vector3> keys_;
  Vector3 start_{1, 1, 1};
};

class PathCore : public detail::TweenCore {
 public:
  PathCore(Transform* transform, std::vector<Vector3> waypoints, PathType type, PathMode mode, int resolution)
      : transform_(transform), waypoints_(std::move(waypoints)), type_(type), mode_(mode), resolution_(resolution) {}

 protected:
  // The path is built here and not in the constructor, because its first point is where the
  // transform stands when the tween starts.
  void Startup() override {
    const Vector3 start = transform_->GetPosition();
    std::vector<Vector3> points{start};
    for (Vector3 p : waypoints_) {
      // Relative waypoints are all offsets from the start, not from the waypoint before them.
      if (relative) p += start;
      if (mode_ == PathMode::Plane2D) p.z = start.z;
      // Tested only while the start is the sole point, so a later waypoint may return to the
      // start. The test follows the offset and the z change because both can move a waypoint onto
      // the start.
      if (points.size() == 1 && Approximately(p, start)) continue;
      points.push_back(p);
    }
    path_ = std::make_unique<TweenPath>(std::move(points), type_, resolution_);
    z_ = start.z;
  }
  void Apply(float eased) override {
    // Past either end an overshooting ease carries on beyond it: the point mirrored through
    // the end point of the one as far before it.
    Vector3 p;
    if (eased > 1) {
      // On a straight path from 0 to 10, an eased value of 1.1 gives 2 * 10 - 9 = 11.
      p = 2.0f * path_->Evaluate(1) - path_->Evaluate(2 - eased);
    } else if (eased < 0) {
      p = 2.0f * path_->Evaluate(0) - path_->Evaluate(-eased);
    } else {
      p = path_->Evaluate(eased);
    }
    // Mirroring and sampling aside, a flat path keeps the z captured at the start.
    if (mode_ == PathMode::Plane2D) p.z = z_;
    transform_->SetPosition(p);
  }

 private:
  Transform* transform_;
  std::vector<Vector3> waypoints_;
  PathType type_;
  PathMode mode_;
  int resolution_;
  std::unique_ptr<TweenPath> path_;
  float z_ = 0;
};

// Common last step of every factory. A negative duration becomes 0. The cores and lambdas hold
// bare object pointers, so the target must be the object they write to: its life token is what
// ties the tween to that object's lifetime. A null target leaves the tween tied to nothing.
Tween Launch(std::shared_ptr<detail::TweenCore> core, const Object* target, float duration) {
  core->duration = std::max(duration, 0.0f);
  core->target = target;
  core->targetToken = target ? target->LifeToken() : nullptr;
  return TweenSystem::Get().Add(std::move(core));
}

template <class T>
Tween LaunchValue(const Object* target, float duration, std::function<T()> getter, std::function<void(const T&)> setter,
                  const T& end) {
  return Launch(std::make_shared<ValueCore<T>>(std::move(getter), std::move(setter), end), target, duration);
}

bool Missing(const void* object, const char* where) { return detail::NullTweenTarget(object, where); }

}  // namespace

namespace detail {

// Returns true when the caller has to give up, after logging which factory was called.
bool NullTweenTarget(const void* object, const char* where) {
  if (object) return false;
  Log::Error("Tweens::{}: the object to tween is null; no tween was made", where);
  return true;
}

}  // namespace detail

Tween Tweens::Move(Transform* t, const Vector3& end, float duration) {
  if (Missing(t, "Move")) return {};
  return LaunchValue<Vector3>(
      t, duration, [t] { return t->GetPosition(); }, [t](const Vector3& v) { t->SetPosition(v); }, end);
}

Tween Tweens::MoveX(Transform* t, float end, float duration) {
  if (Missing(t, "MoveX")) return {};
  return LaunchValue<float>(
      t, duration, [t] { return t->GetPosition().x; },
      [t](const float& x) {
        // The position is read again on every step, so y and z keep whatever other code or another
        // tween gave them; only x is overwritten.
        Vector3 p = t->GetPosition();
        p.x = x;
        t->SetPosition(p);
      },
      end);
}

Tween Tweens::MoveY(Transform* t, float end, float duration) {
  if (Missing(t, "MoveY")) return {};
  return LaunchValue<float>(
      t, duration, [t] { return t->GetPosition().y; },
      [t](const float& y) {
        Vector3 p = t->GetPosition();
        p.y = y;
        t->SetPosition(p);
      },
      end);
}

Tween Tweens::LocalMove(Transform* t, const Vector3& end, float duration) {
  if (Missing(t, "LocalMove")) return {};
  return LaunchValue<Vector3>(
      t, duration, [t] { return t->GetLocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, end);
}

Tween Tweens::Scale(Transform* t, const Vector3& end, float duration) {
  if (Missing(t, "Scale")) return {};
  return LaunchValue<Vector3>(
      t, duration, [t] { return t->GetLocalScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, end);
}

Tween Tweens::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end), duration); }

Tween Tweens::BlendableScaleBy(Transform* t, const Vector3& delta, float duration) {
  if (Missing(t, "BlendableScaleBy")) return {};
  return Launch(std::make_shared<BlendScaleCore>(t, delta), t, duration);
}

Tween Tweens::Rotate(Transform* t, float degrees, float duration) {
  if (Missing(t, "Rotate")) return {};
  // The angle is mixed as a plain number and only then made into a rotation, so going from 0 to
  // 270 passes through 135 instead of taking the short way round.
  return LaunchValue<float>(
      t, duration, [t] { return t->GetAngle(); }, [t](const float& a) { t->SetRotation(RotationZ(a)); }, degrees);
}

Tween Tweens::LocalRotate(Transform* t, float degrees, float duration) {
  if (Missing(t, "LocalRotate")) return {};
  return LaunchValue<float>(
      t, duration, [t] { return t->GetLocalAngle(); }, [t](const float& a) { t->SetLocalAngle(a); }, degrees);
}

Tween Tweens::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  if (Missing(t, "PunchScale")) return {};
  // The duration is passed twice: the core needs it to count its swings, Launch to time the tween.
  return Launch(std::make_shared<PunchCore>(t, punch, duration, vibrato, elasticity), t, duration);
}

Tween Tweens::Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, PathMode mode,
                   int resolution) {
  if (Missing(t, "Path")) return {};
  // Comes after the null check because the message reads the object's name.
  ERR_FAIL_IF_V(waypoints.empty(), Tween{}, "'{}' was given no waypoints; no tween was made",
                t->GetGameObject()->GetName());
  return Launch(std::make_shared<PathCore>(t, std::move(waypoints), type, mode, resolution), t, duration);
}

// The identity wrappers keep T from being deduced from the callables, so lambdas can be passed and
// `end` decides the type.
template <TweenValue T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
  ERR_FAIL_IF_V(!getter || !setter, Tween{}, "a getter and a setter are needed; no tween was made");
  // There is no object to watch here, so the tween starts without a target.
  return LaunchValue<T>(nullptr, duration, std::move(getter), std::move(setter), end);
}

// The template's body is visible only here, so each type that TweenValue admits needs an
// instantiation below; a type added to the concept without one would fail to link.
template Tween Tweens::To<float>(std::function<float()>, std::function<void(const float&)>, const float&, float);
template Tween Tweens::To<Vector2>(std::function<Vector2()>, std::function<void(const Vector2&)>, const Vector2&,
                                   float);
template Tween Tweens::To<Vector3>(std::function<Vector3()>, std::function<void(const Vector3&)>, const Vector3&,
                                   float);
template Tween Tweens::To<Vector4>(std::function<Vector4()>, std::function<void(const Vector4&)>, const Vector4&,
                                   float);
template Tween Tweens::To<Color>(std::function<Color()>, std::function<void(const Color&)>, const Color&, float);

int Tweens::KillByTarget(const Object* target, bool complete) {
  return TweenSystem::Get().KillByTarget(target, complete);
}

int Tweens::KillById(const std::string& id, bool complete) { return TweenSystem::Get().KillById(id, complete); }

int Tweens::KillAll(bool complete) { return TweenSystem::Get().KillAll(complete); }

bool Tweens::IsTweening(const std::string& id) { return TweenSystem::Get().IsTweening(id); }

bool Tweens::IsTweening(const Object* target) { return TweenSystem::Get().IsTweening(target); }

}  // namespace platform
