/*
 * Turns a time into a fraction of the way and blends start and end by it through Lerp, so the
 * curves differ in how they shape that fraction. The out and in-out variants mirror or halve the
 * in shapes. Nothing is stored between calls. Apart from linear and spring, time is used as given,
 * so callers should keep it within 0..1; the back and elastic curves pass beyond start or end even
 * then.
 */
#include "navigation/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::easing {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPhase = kElasticPeriod / 4;

float Lerp(float s, float e, float f) { return s + (e - s) * f; }
float In(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// In with both time and result turned round, so it starts fast and ends flat.
float Out(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
// Each half runs the power curve at double speed over half the distance, meeting at 0.5. For n =
// 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.5 * 0.25 = 0.875.
float InOut(float t, int n) {
  const float u = 2 * t;
  if (u < 1) return 0.5f * std::pow(u, static_cast<float>(n));
  return 1 - 0.5f * std::pow(2 - u, static_cast<float>(n));
}

// Four parabolas of equal steepness; 7.5625 is 2.75 squared, so the first reaches 1 at t = 1 /
// 2.75. Each later arc is shifted to its own centre and lifted to touch 1 at both ends: the second
// ends 0.5 / 2.75 from its centre, giving 0.25 + 0.75.
float BounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  // This one threshold is compared in double precision, so a time just below it stays here.
  if (static_cast<double>(t) < 2.5 / 2.75) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// A sine of period 0.3 delayed by a quarter period, so it is -1 at v = 0. That is what makes the
// two halves of easeInOutElastic meet at 0.5.
float ElasticWave(float v) { return std::sin((v - kElasticPhase) * (2 * kPi) / kElasticPeriod); }

}  // namespace

float easeInQuad(float s, float e, float t) { return Lerp(s, e, In(t, 2)); }
float easeOutQuad(float s, float e, float t) { return Lerp(s, e, Out(t, 2)); }
float easeInOutQuad(float s, float e, float t) { return Lerp(s, e, InOut(t, 2)); }
float easeInCubic(float s, float e, float t) { return Lerp(s, e, In(t, 3)); }
float easeOutCubic(float s, float e, float t) { return Lerp(s, e, Out(t, 3)); }
float easeInOutCubic(float s, float e, float t) { return Lerp(s, e, InOut(t, 3)); }
float easeInQuart(float s, float e, float t) { return Lerp(s, e, In(t, 4)); }
float easeOutQuart(float s, float e, float t) { return Lerp(s, e, Out(t, 4)); }
float easeInOutQuart(float s, float e, float t) { return Lerp(s, e, InOut(t, 4)); }
float easeInQuint(float s, float e, float t) { return Lerp(s, e, In(t, 5)); }
float easeOutQuint(float s, float e, float t) { return Lerp(s, e, Out(t, 5)); }
float easeInOutQuint(float s, float e, float t) { return Lerp(s, e, InOut(t, 5)); }

float easeInSine(float s, float e, float t) { return Lerp(s, e, 1 - std::cos(t * kPi / 2)); }
float easeOutSine(float s, float e, float t) { return Lerp(s, e, std::sin(t * kPi / 2)); }
float easeInOutSine(float s, float e, float t) { return Lerp(s, e, -0.5f * (std::cos(kPi * t) - 1)); }

// 2^-10 is about 0.001, not 0, so from 0 to 1024 this starts at 1, and easeOutExpo ends at 1023.
float easeInExpo(float s, float e, float t) { return Lerp(s, e, std::pow(2.0f, 10 * (t - 1))); }
float easeOutExpo(float s, float e, float t) { return Lerp(s, e, 1 - std::pow(2.0f, -10 * t)); }
float easeInOutExpo(float s, float e, float t) {
  const float u = 2 * t;
  if (u < 1) return Lerp(s, e, 0.5f * std::pow(2.0f, 10 * (u - 1)));
  return Lerp(s, e, 0.5f * (2 - std::pow(2.0f, -10 * (u - 1))));
}

// A time above 1 puts a negative number under the root and gives NaN.
float easeInCirc(float s, float e, float t) { return Lerp(s, e, 1 - std::sqrt(1 - t * t)); }
float easeOutCirc(float s, float e, float t) { return Lerp(s, e, std::sqrt(1 - (t - 1) * (t - 1))); }
float easeInOutCirc(float s, float e, float t) {
  const float u = 2 * t;
  if (u < 1) return Lerp(s, e, -0.5f * (std::sqrt(1 - u * u) - 1));
  return Lerp(s, e, 0.5f * (std::sqrt(1 - (u - 2) * (u - 2)) + 1));
}

float linear(float s, float e, float t) { return Lerp(s, e, std::clamp(t, 0.0f, 1.0f)); }

float spring(float s, float e, float t) {
  // Without the clamp, a time above 1 would raise a negative base to the power 2.2, which is NaN.
  t = std::clamp(t, 0.0f, 1.0f);
  const float f = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
  return Lerp(s, e, f);
}

float easeInBounce(float s, float e, float t) { return Lerp(s, e, 1 - BounceOut(1 - t)); }
float easeOutBounce(float s, float e, float t) { return Lerp(s, e, BounceOut(t)); }
float easeInOutBounce(float s, float e, float t) {
  if (t < 0.5f) return Lerp(s, e, 0.5f * (1 - BounceOut(1 - 2 * t)));
  return Lerp(s, e, 0.5f * BounceOut(2 * t - 1) + 0.5f);
}

// The fraction is negative until t passes about 0.63, so the value first backs away from the end:
// t = 0.5 gives 0.25 * -0.351, about -0.088.
float easeInBack(float s, float e, float t) { return Lerp(s, e, t * t * ((kBack + 1) * t - kBack)); }
float easeOutBack(float s, float e, float t) {
  const float v = t - 1;
  return Lerp(s, e, v * v * ((kBack + 1) * v + kBack) + 1);
}
float easeInOutBack(float s, float e, float t) {
  // The larger constant makes up for each half covering only half the distance.
  const float k = kBack * 1.525f;
  const float u = 2 * t;
  if (u < 1) return Lerp(s, e, 0.5f * u * u * ((k + 1) * u - k));
  const float w = u - 2;
  return Lerp(s, e, 0.5f * (w * w * ((k + 1) * w + k) + 2));
}

// The elastic curves hit their ends exactly (exact float tests), whatever the wave gives there.
float easeInElastic(float s, float e, float t) {
  if (t == 0) return s;
  if (t == 1) return e;
  const float v = t - 1;
  return Lerp(s, e, -std::pow(2.0f, 10 * v) * ElasticWave(v));
}
float easeOutElastic(float s, float e, float t) {
  if (t == 0) return s;
  if (t == 1) return e;
  // At t = 1 the wave is 0.5, which would leave the result about 0.0005 of the way past the end
  // without the test above.
  return Lerp(s, e, std::pow(2.0f, -10 * t) * ElasticWave(t) + 1);
}
float easeInOutElastic(float s, float e, float t) {
  if (t == 0) return s;
  if (2 * t == 2) return e;
  const float v = 2 * t - 1;
  if (2 * t < 1) return Lerp(s, e, -0.5f * std::pow(2.0f, 10 * v) * ElasticWave(v));
  return Lerp(s, e, 0.5f * std::pow(2.0f, -10 * v) * ElasticWave(v) + 1);
}

}  // namespace game::easing
