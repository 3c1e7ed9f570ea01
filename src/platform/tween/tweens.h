#pragma once
// Tweens makes tweens on transforms, interface rectangles, canvas groups and plain values,
// and stops or queries them by id or by target. Every tween starts by itself, runs on the
// current engine's TweenSystem and reads its start value when its delay is over:
//
//   Tweens::AnchorPosX(rect, 0, 0.5f).SetEase(Ease::OutBack);
//   Tweens::Fade(canvas, 1, 0.5f);
//   Tweens::Path(hand, points, 1.5f, PathType::CatmullRom).SetLoops(-1).SetId("handTT");
//
// A tween made for an object has that object as its target: it ends quietly, with no
// callback, once the object is destroyed. A null object logs an error and gives an empty
// handle.

#include "platform/math/math.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_path.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class CanvasGroup;
class Object;
class RectTransform;
class Transform;

/// The value types a generic tween can drive.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Vector4> || std::is_same_v<T, Color>;

class Tweens {
 public:
  // ---- transforms (world units, degrees) ----
  /// World position to `end` over `duration` seconds.
  static Tween Move(Transform* transform, const Vector3& end, float duration);
  /// World x alone; the other axes stay free for other code and tweens.
  static Tween MoveX(Transform* transform, float end, float duration);
  /// World y alone.
  static Tween MoveY(Transform* transform, float end, float duration);
  /// Local position to `end`.
  static Tween LocalMove(Transform* transform, const Vector3& end, float duration);
  /// Local scale to `end`.
  static Tween Scale(Transform* transform, const Vector3& end, float duration);
  /// Local scale to `end` on all three axes.
  static Tween Scale(Transform* transform, float end, float duration);
  /// Adds `delta` to the local scale over `duration`. Such tweens on one transform add up
  /// while they overlap, so an opening +1 and a closing -1 cancel wherever they meet.
  static Tween BlendableScaleBy(Transform* transform, const Vector3& delta, float duration);
  /// World rotation about z to `degrees` (no wrap: 0 to 270 turns three quarters).
  static Tween Rotate(Transform* transform, float degrees, float duration);
  /// Local rotation about z to `degrees`.
  static Tween LocalRotate(Transform* transform, float degrees, float duration);
  /// Swings the local scale out by `punch` and back, oscillating `vibrato` times a second
  /// with each swing smaller; `elasticity` (0..1) is how far a swing passes the start on the
  /// far side. Ends exactly on the start scale.
  static Tween PunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                          float elasticity = 1);
  /// Moves the world position along `waypoints` at an even speed, from where the transform
  /// is when the tween starts (a first waypoint on that spot is not repeated). `resolution`
  /// is the number of samples per segment that measure a curve.
  static Tween Path(Transform* transform, std::vector<Vector3> waypoints, float duration,
                    PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);

  // ---- interface rectangles (parent units) ----
  // These and Fade are defined by the interface toolkit (platform/ui/ui_tweens.cpp), which
  // owns the types they animate; a program that calls them links the ui module.
  /// Anchored position to `end`; with `snapping` every value is rounded to whole units.
  static Tween AnchorPos(RectTransform* rect, const Vector2& end, float duration, bool snapping = false);
  /// Anchored x alone.
  static Tween AnchorPosX(RectTransform* rect, float end, float duration, bool snapping = false);
  /// Anchored y alone.
  static Tween AnchorPosY(RectTransform* rect, float end, float duration, bool snapping = false);
  /// Shakes the anchored position about its start: `vibrato` jolts a second of up to
  /// `strength` units, each turning about 180° from the last, give or take `randomness`
  /// degrees (0..180); with `fadeOut` the jolts shrink toward the end. Ends exactly on the
  /// start. Directions come from the engine's seeded Random, so runs replay.
  static Tween ShakeAnchorPos(RectTransform* rect, float duration, float strength = 100, int vibrato = 10,
                              float randomness = 90, bool snapping = false, bool fadeOut = true);
  /// The same with a strength per axis.
  static Tween ShakeAnchorPos(RectTransform* rect, float duration, const Vector2& strength, int vibrato = 10,
                              float randomness = 90, bool snapping = false, bool fadeOut = true);

  // ---- canvas groups ----
  /// The group's alpha to `end` (0..1).
  static Tween Fade(CanvasGroup* group, float end, float duration);

  // ---- plain values ----
  /// Drives any value from `getter`'s reading to `end` through `setter`. Give the tween a
  /// target (SetTarget) when the setter reaches into an object that may be destroyed.
  template <TweenValue T>
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration);

  // ---- control ----
  /// Kills every tween on `target`; with `complete` each first jumps to its end and runs
  /// OnComplete. Returns how many were killed.
  static int KillByTarget(const Object* target, bool complete = false);
  /// Kills every tween whose id is `id`.
  static int KillById(const std::string& id, bool complete = false);
  /// Kills every tween.
  static int KillAll(bool complete = false);
  /// True while some tween with `id` has not completed.
  static bool IsTweening(const std::string& id);
  /// True while some tween on `target` has not completed.
  static bool IsTweening(const Object* target);
};

}  // namespace platform
