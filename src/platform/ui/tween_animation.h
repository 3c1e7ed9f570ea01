#pragma once
// TweenAnimation is a tween configured as data on an object (a prefab sets what it animates,
// its end value, timing and looping) and played by name from code or interface events:
// `dtAnimWin->Play()`. One component holds at most one tween, kept after it completes so
// Play and Restart can run it again.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

#include <array>
#include <string>

namespace platform {

class GameObject;

/// What a TweenAnimation drives.
enum class TweenAnimationType {
  Move,            ///< World position to `endValueV3`.
  LocalMove,       ///< Local position to `endValueV3`.
  AnchorPos,       ///< Anchored position to x, y of `endValueV3` (needs a RectTransform).
  Scale,           ///< Local scale to `endValueV3`.
  PunchScale,      ///< Punch of the local scale by `endValueV3`, with `vibrato` and `elasticity`.
  ShakeAnchorPos,  ///< Shake of the anchored position, strength x, y of `endValueV3`.
  Fade,            ///< CanvasGroup alpha to `endValueFloat`.
  Rotate,          ///< World rotation about z to `endValueFloat` degrees.
  LocalRotate,     ///< Local rotation about z to `endValueFloat` degrees.
};

template <>
struct EnumNames<TweenAnimationType> {
  static constexpr std::array names{"Move",           "LocalMove", "AnchorPos", "Scale",      "PunchScale",
                                    "ShakeAnchorPos", "Fade",      "Rotate",    "LocalRotate"};
};

class TweenAnimation : public Component {
 public:
  /// What is animated.
  TweenAnimationType animationType = TweenAnimationType::Move;
  /// End position, scale, punch or shake strength (see the type).
  Vector3 endValueV3{0, 0, 0};
  /// End alpha or angle in degrees (see the type).
  float endValueFloat = 0;
  /// Seconds of one loop.
  float duration = 1;
  /// Shape of the motion.
  Ease ease = Ease::OutQuad;
  /// Seconds before the tween starts, each time it is played from the start.
  float delay = 0;
  /// Loops to play; -1 forever.
  int loops = 1;
  /// What happens between loops.
  LoopType loopType = LoopType::Restart;
  /// Id of the tween, for Tweens::KillById and Tweens::IsTweening.
  std::string id;
  /// Plays when the component starts.
  bool autoPlay = true;
  /// The end value counts from where the object is when the tween starts.
  bool isRelative = false;
  /// Runs on unscaled time.
  bool unscaledTime = false;
  /// Punch and shake: oscillations per second.
  int vibrato = 10;
  /// Punch: 0..1, how far each swing passes the start on the far side.
  float elasticity = 1;
  /// Shake: degrees of random turn between jolts (0..180).
  float randomness = 90;
  /// Anchored moves and shakes: round positions to whole units.
  bool snapping = false;
  /// Shake: jolts shrink toward the end.
  bool fadeOut = true;
  /// Raised each time the tween completes.
  Event<> onComplete;

  /// Animates `target` instead of this component's object (null: this object again).
  void SetTarget(Ref<GameObject> target);
  /// The object animated: the one set, else this component's object; null when the one set
  /// has been destroyed.
  GameObject* GetTarget() const;

  /// Starts the tween: resumes it when paused, runs it again from the start when it has
  /// completed, makes it (reading the start value now) when there is none.
  void Play();
  /// Runs the tween from its start value and the start of its delay; makes it if needed.
  void Restart();
  /// Holds the tween where it is until Play.
  void Pause();
  /// Removes the tween where it is, without completing; the next Play makes a new one.
  void Kill();
  /// Jumps to the end and raises onComplete.
  void Complete();
  /// A tween exists and is playing (or waiting in its delay).
  bool IsPlaying() const { return tween_.IsPlaying(); }
  /// The handle of the current tween (empty when none).
  const Tween& GetTween() const { return tween_; }

  /// Plays when `autoPlay` is set.
  void Start() override;
  /// Kills the tween.
  void OnDestroy() override;

  /// The fields and calls prefab data may use, by the names above.
  static void Reflect(TypeBuilder<TweenAnimation>& t);

 private:
  Tween Create();
  Ref<GameObject> target_;
  bool hasTarget_ = false;  // tells a destroyed target from none
  Tween tween_;
};

}  // namespace platform
