#pragma once
// The 32 easing curves of the navigation tweener, each mapping (start, end, time) to a value.

namespace game::easing {

/// A curve from `start` to `end` at eased time `value` (normally 0..1).
using EasingFunction = float (*)(float start, float end, float value);

float easeInQuad(float s, float e, float t);
float easeOutQuad(float s, float e, float t);
float easeInOutQuad(float s, float e, float t);
float easeInCubic(float s, float e, float t);
float easeOutCubic(float s, float e, float t);
float easeInOutCubic(float s, float e, float t);
float easeInQuart(float s, float e, float t);
float easeOutQuart(float s, float e, float t);
float easeInOutQuart(float s, float e, float t);
float easeInQuint(float s, float e, float t);
float easeOutQuint(float s, float e, float t);
float easeInOutQuint(float s, float e, float t);
float easeInSine(float s, float e, float t);
float easeOutSine(float s, float e, float t);
float easeInOutSine(float s, float e, float t);
float easeInExpo(float s, float e, float t);
float easeOutExpo(float s, float e, float t);
float easeInOutExpo(float s, float e, float t);
float easeInCirc(float s, float e, float t);
float easeOutCirc(float s, float e, float t);
float easeInOutCirc(float s, float e, float t);
/// The only curve besides `spring` that clamps time to 0..1.
float linear(float s, float e, float t);
float spring(float s, float e, float t);
float easeInBounce(float s, float e, float t);
float easeOutBounce(float s, float e, float t);
float easeInOutBounce(float s, float e, float t);
float easeInBack(float s, float e, float t);
float easeOutBack(float s, float e, float t);
float easeInOutBack(float s, float e, float t);
float easeInElastic(float s, float e, float t);
float easeOutElastic(float s, float e, float t);
float easeInOutElastic(float s, float e, float t);

}  // namespace game::easing
