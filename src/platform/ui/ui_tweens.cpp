// The tweens of interface values (anchored positions, group alpha). They are declared with the
// other tween makers in platform/tween/tweens.h and defined here, in the module that owns the
// types they animate, so the tween library itself knows nothing of the interface.
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween_parts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

Vector2 Round(const Vector2& v) { return {std::round(v.x), std::round(v.y)}; }

// Jolts about the start, each turning about 180 degrees from the last; drawn when the tween
// is made, so the engine's seeded Random gives the same shake on every replay.
std::vector<Vector2> ShakeKeys(float duration, const Vector2& strength, int vibrato, float randomness, bool fadeOut) {
  const int jolts = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  float angle = Random::Range(0.0f, 360.0f);
  std::vector<Vector2> keys{Vector2(0)};
  for (int i = 0; i < jolts - 1; ++i) {
    const float size = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(jolts - 1) : 1.0f;
    keys.push_back(Vector2(std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)) * strength * size);
    angle += 180.0f + Random::Range(-spread, spread);
  }
  keys.push_back(Vector2(0));
  return keys;
}

}  // namespace

Tween Tweens::AnchorPos(RectTransform* r, const Vector2& end, float duration, bool snapping) {
  if (detail::NullTweenTarget(r, "AnchorPos")) return {};
  return To<Vector2>([r] { return r->GetAnchoredPosition(); },
                     [r, snapping](const Vector2& v) { r->SetAnchoredPosition(snapping ? Round(v) : v); }, end,
                     duration)
      .SetTarget(r);
}

Tween Tweens::AnchorPosX(RectTransform* r, float end, float duration, bool snapping) {
  if (detail::NullTweenTarget(r, "AnchorPosX")) return {};
  return To<float>([r] { return r->GetAnchoredPosition().x; },
                   [r, snapping](const float& x) {
                     r->SetAnchoredPosition({snapping ? std::round(x) : x, r->GetAnchoredPosition().y});
                   },
                   end, duration)
      .SetTarget(r);
}

Tween Tweens::AnchorPosY(RectTransform* r, float end, float duration, bool snapping) {
  if (detail::NullTweenTarget(r, "AnchorPosY")) return {};
  return To<float>([r] { return r->GetAnchoredPosition().y; },
                   [r, snapping](const float& y) {
                     r->SetAnchoredPosition({r->GetAnchoredPosition().x, snapping ? std::round(y) : y});
                   },
                   end, duration)
      .SetTarget(r);
}

Tween Tweens::ShakeAnchorPos(RectTransform* r, float duration, float strength, int vibrato, float randomness,
                             bool snapping, bool fadeOut) {
  return ShakeAnchorPos(r, duration, Vector2(strength), vibrato, randomness, snapping, fadeOut);
}

Tween Tweens::ShakeAnchorPos(RectTransform* r, float duration, const Vector2& strength, int vibrato, float randomness,
                             bool snapping, bool fadeOut) {
  if (detail::NullTweenTarget(r, "ShakeAnchorPos")) return {};
  // The tween drives its own progress 0..1; the start is read when it starts, after any delay.
  auto keys = std::make_shared<const std::vector<Vector2>>(ShakeKeys(duration, strength, vibrato, randomness, fadeOut));
  auto start = std::make_shared<Vector2>(0);
  return To<float>(
             [r, start] {
               *start = r->GetAnchoredPosition();
               return 0.0f;
             },
             [r, start, keys, snapping](const float& eased) {
               const Vector2 p = *start + detail::KeyframeOffset(*keys, eased);
               r->SetAnchoredPosition(snapping ? Round(p) : p);
             },
             1.0f, duration)
      .SetTarget(r);
}

Tween Tweens::Fade(CanvasGroup* g, float end, float duration) {
  if (detail::NullTweenTarget(g, "Fade")) return {};
  return To<float>([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, end, duration).SetTarget(g);
}

}  // namespace platform
