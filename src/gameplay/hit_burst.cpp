/*
 * Swells an object past its resting size and springs it back while another transform jitters to a
 * standstill. Both motions are pure functions of one age counter, which enabling resets and each
 * frame advances. The resting scale is taken once, in Awake, but the shaken position anew on each
 * enable, so disabling can put both back.
 */
#include "gameplay/hit_burst.h"

#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace game {

using namespace platform;

float HitBurst::BurstScale(float age, float duration, float peak) {
  if (duration <= 0 || age >= duration) return 1;
  const float t = Clamp01(age / duration);
  // A quick swell to the peak in the first third, then a spring back to rest.
  if (t < 0.3f) return 0.3f + (peak - 0.3f) * (t / 0.3f);
  const float u = (t - 0.3f) / 0.7f;
  // With `peak` 1.45 this starts at 1.45, dips to 0.85 at u = 2/3, where the cosine is -1, and
  // ends at 1, so the cut-off at `duration` shows no jump.
  return 1 + (peak - 1) * std::cos(u * 4.712389f) * (1 - u);
}

Vector2 HitBurst::ShakeOffset(float age, float duration, float amplitude) {
  if (duration <= 0 || age >= duration || age < 0) return {0, 0};
  const float decay = 1 - age / duration;
  return {std::sin(age * 70) * amplitude * decay, std::cos(age * 53) * amplitude * 0.6f * decay};
}

void HitBurst::Awake() { restScale_ = GetTransform()->GetLocalScale(); }

void HitBurst::OnEnable() {
  age_ = 0;
  if (shake) {
    shakeRest_ = shake->GetLocalPosition();
    shaking_ = true;
  }
  GetTransform()->SetLocalScale(restScale_ * BurstScale(0, burstDuration, peakScale));
}

void HitBurst::Update() {
  age_ += Time::GetDeltaTime();
  GetTransform()->SetLocalScale(restScale_ * BurstScale(age_, burstDuration, peakScale));
  if (!shaking_ || !shake) return;
  const Vector2 offset = ShakeOffset(age_, shakeDuration, shakeAmplitude);
  shake->SetLocalPosition({shakeRest_.x + offset.x, shakeRest_.y + offset.y, shakeRest_.z});
  // ShakeOffset gave zero for this age, so the rest position has just been written and the
  // transform can be let go.
  if (age_ >= shakeDuration) shaking_ = false;
}

void HitBurst::OnDisable() {
  GetTransform()->SetLocalScale(restScale_);
  if (shaking_ && shake) shake->SetLocalPosition(shakeRest_);
  shaking_ = false;
}

void HitBurst::Reflect(TypeBuilder<HitBurst>& t) {
  t.Field("shake", &HitBurst::shake)
      .Field("burstDuration", &HitBurst::burstDuration)
      .Field("shakeDuration", &HitBurst::shakeDuration)
      .Field("shakeAmplitude", &HitBurst::shakeAmplitude)
      .Field("peakScale", &HitBurst::peakScale);
}

}  // namespace game
