/*
 * Rolls launch values for every bit once, when the element is enabled, and afterwards advances
 * nothing: Draw asks BitPosition for each place as a pure function of age. Skipped frames
 * therefore cannot change the flight. Age comes from unscaled time, so a changed time scale does
 * not affect the burst.
 */
#include "gameplay/confetti_burst.h"

#include <cmath>
#include <cstdint>

#include "platform/core/component_registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"

namespace game {

using namespace platform;

namespace {

// A small generator of its own, so the burst neither uses up nor depends on the game's
// random sequence.
struct BitRandom {
  std::uint32_t state;
  float Next() {
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on.
    state = state * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

constexpr float kPi = 3.14159265f;

}  // namespace

void ConfettiBurst::OnEnable() {
  Graphic::OnEnable();
  raycastTarget = false;
  startTime_ = Time::GetUnscaledTime();
  bits_.clear();
  // The seed is fixed and the draws run in a set order: angle, speed, spin, phase, drift. An extra
  // draw in between changes every value after it.
  BitRandom random{0x5EED1234u};
  for (int i = 0; i < count; ++i) {
    // Mostly upward, fanning out to both sides.
    const float angle = random.Range(kPi * 0.12f, kPi * 0.88f);
    const float speed = random.Range(minSpeed, maxSpeed);
    bits_.push_back({{std::cos(angle) * speed * 1.15f, std::sin(angle) * speed},
                     random.Range(0.8f, 2.4f),
                     random.Range(0, 2 * kPi),
                     random.Range(20, 70)});
  }
}

float ConfettiBurst::GetAge() const { return Time::GetUnscaledTime() - startTime_; }

Vector2 ConfettiBurst::BitPosition(int index, float age) const {
  const Bit& b = bits_.at(static_cast<size_t>(index));
  // Air drag: the launch speed dies away and the fall is capped, as paper falls.
  const float drag = 2.2f;
  // Integral of the decaying speed: 0 at launch, levelling off at 1 / drag, about 0.45 seconds. A
  // bit launched straight up at 1900 thus gains at most some 864 units.
  const float k = (1 - std::exp(-drag * age)) / drag;
  // With the default gravity of 2200 this is 350 units per second. It is multiplied by age - k,
  // which is tiny at first, so the fall sets in gradually.
  const float terminal = gravity / drag * 0.35f;
  const float x = b.velocity.x * k + std::sin(age * 3 + b.phase) * b.drift;
  const float y = b.velocity.y * k - terminal * (age - k);
  return {x, y};
}

void ConfettiBurst::Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const {
  const float age = GetAge();
  if (bits_.empty() || age < 0 || age > duration) return;
  const Matrix4 m = GetTransform()->GetLocalToWorldMatrix();
  // With a duration of 2.8 the bits stay opaque until 1.68 seconds, are at half strength at 2.24
  // and gone at 2.8.
  const float fadeFrom = duration * 0.6f;
  const float fade = age < fadeFrom ? 1.0f : 1.0f - (age - fadeFrom) / (duration - fadeFrom);
  for (int i = 0; i < static_cast<int>(bits_.size()); ++i) {
    const Bit& b = bits_[static_cast<size_t>(i)];
    const Vector2 c = BitPosition(i, age);
    const float angle = b.phase + age * b.spin * 2 * kPi;
    // The tumble shows as the bit's width narrowing and widening.
    const float w = bitSize.x * 0.5f * (0.25f + 0.75f * std::abs(std::cos(angle * 1.3f)));
    const float h = bitSize.y * 0.5f;
    const Vector2 ax(std::cos(angle), std::sin(angle));
    const Vector2 ay(-ax.y, ax.x);
    const Vector2 local[4] = {c - ax * w - ay * h, c + ax * w - ay * h, c + ax * w + ay * h, c - ax * w + ay * h};
    Vector2 corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = canvas.WorldToScreenPoint(Vector3(m * Vector4(local[k], 0, 1)));
    // Five colours give bits 0, 5 and 10 the same one; an empty list gives white and avoids a
    // modulo by zero.
    Color tint = colors.empty() ? Color::White() : colors[static_cast<size_t>(i) % colors.size()];
    tint = tint * GetDrawColor(groupAlpha);
    tint.a *= Clamp01(fade);
    list.AddQuad(nullptr, corners, tint);
  }
}

// Fixed numbers, not derived from the speeds, gravity or duration; check them again when those
// grow a lot.
Rect ConfettiBurst::GetLocalDrawBounds() const { return {-2500, -4000, 5000, 6500}; }

void ConfettiBurst::Reflect(TypeBuilder<ConfettiBurst>& t) {
  ReflectGraphic(t);
  t.Field("count", &ConfettiBurst::count)
      .Field("duration", &ConfettiBurst::duration)
      .Field("minSpeed", &ConfettiBurst::minSpeed)
      .Field("maxSpeed", &ConfettiBurst::maxSpeed)
      .Field("gravity", &ConfettiBurst::gravity)
      .Field("bitSize", &ConfettiBurst::bitSize)
      .Field("colors", &ConfettiBurst::colors);
}

}  // namespace game
