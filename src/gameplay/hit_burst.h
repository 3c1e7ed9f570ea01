#pragma once
// The hit on a loss as a moment: when the starburst appears it bursts out past its size and
// settles, while the hand it belongs to shakes for a few frames.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"

namespace game {

class HitBurst : public platform::Component {
 public:
  /// What shakes (the hand's picture); null shakes nothing.
  platform::Ref<platform::Transform> shake;
  /// Seconds of the burst and of the shake.
  float burstDuration = 0.35f;
  float shakeDuration = 0.4f;
  /// Largest shake offset, world units.
  float shakeAmplitude = 0.12f;
  /// Largest size of the burst, times the resting size.
  float peakScale = 1.45f;

  /// Remembers the resting size.
  void Awake() override;
  /// Starts the burst and the shake.
  void OnEnable() override;
  /// One frame of both.
  void Update() override;
  /// Puts the shaken picture back.
  void OnDisable() override;

  /// The burst's size factor `age` seconds in: from small past `peak` back to 1.
  static float BurstScale(float age, float duration, float peak);
  /// The shake's offset `age` seconds in: decaying, and 0 from `duration` on.
  static platform::Vector2 ShakeOffset(float age, float duration, float amplitude);

  static void Reflect(platform::TypeBuilder<HitBurst>& t);

 private:
  platform::Vector3 restScale_{1, 1, 1};
  platform::Vector3 shakeRest_{0, 0, 0};
  float age_ = 0;
  bool shaking_ = false;
};

}  // namespace game
