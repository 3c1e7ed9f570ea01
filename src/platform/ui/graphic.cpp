/*
 * Holds what drawable elements share: finding their rectangle and canvas, hit testing, fades and
 * the mapping to screen pixels. Fades need no update step: starting one stores its ends, start
 * time and duration, and the getters work out the present value whenever they are asked.
 */
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Canvas* Graphic::GetCanvas() const {
  const RectTransform* rect = GetRectTransform();
  return rect ? FindCanvasOf(*rect) : nullptr;
}

Rect Graphic::GetLocalDrawBounds() const {
  const RectTransform* rect = GetRectTransform();
  return rect ? rect->GetRect() : Rect{};
}

bool Graphic::IsRaycastLocationValid(Vector2 local) const {
  const RectTransform* rect = GetRectTransform();
  return rect && rect->GetRect().Contains(local);
}

namespace {
double Now(bool unscaled) {
  const TimeState& t = Engine::Current().GetTimeState();
  return unscaled ? t.unscaledTime : t.time;
}
}  // namespace

// The fade starts from the tint showing now, so interrupting one causes no jump. That tint must be
// read first, as the lines below overwrite the fields it is computed from. The clock choice is
// kept so that later reads use the clock the start time came from.
void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
  tintFrom_ = GetTintColor();
  tintTo_ = target;
  fadeUnscaled_ = ignoreTimeScale;
  fadeStart_ = Now(ignoreTimeScale);
  fadeDuration_ = duration > 0 ? duration : 0;
}

Color Graphic::GetTintColor() const {
  // A duration of zero means the target applies at once, and returning here also avoids dividing
  // by it.
  if (fadeDuration_ <= 0) return tintTo_;
  const float t = static_cast<float>((Now(fadeUnscaled_) - fadeStart_) / fadeDuration_);
  return Lerp(tintFrom_, tintTo_, t);
}

void Graphic::CrossFadeScale(float target, float duration) {
  scaleFrom_ = GetPressScale();
  scaleTo_ = target;
  scaleStart_ = Now(true);
  scaleDuration_ = duration > 0 ? duration : 0;
}

float Graphic::GetPressScale() const {
  if (scaleDuration_ <= 0) return scaleTo_;
  // Clamped so the size rests at the target once the time is up. Halfway through, t = 0.5 eases to
  // 0.75, so going from 1 to 0.9 already gives 0.925.
  const float t = Clamp01(static_cast<float>((Now(true) - scaleStart_) / scaleDuration_));
  // Ease out: the press lands at once and settles.
  const float eased = 1 - (1 - t) * (1 - t);
  return scaleFrom_ + (scaleTo_ - scaleFrom_) * eased;
}

Color Graphic::GetDrawColor(float groupAlpha) const {
  Color c = color * GetTintColor();
  c.a *= groupAlpha;
  return c;
}

void Graphic::LocalRectToScreen(const Canvas& canvas, const Rect& local, Vector2 out[4]) const {
  const Matrix4 m = GetTransform()->GetLocalToWorldMatrix();
  // A press shrinks the drawing about the rectangle's centre, wherever the pivot is.
  const float k = GetPressScale();
  const Vector2 c = local.center();
  // Moves each point towards the centre by the factor k: with the centre at x = 50 and k = 0.9,
  // the edge at 0 goes to 5 and the edge at 100 to 95.
  const auto at = [&](float x, float y) { return c + (Vector2(x, y) - c) * k; };
  const Vector2 pts[4] = {at(local.xMin(), local.yMin()), at(local.xMax(), local.yMin()),
                          at(local.xMax(), local.yMax()), at(local.xMin(), local.yMax())};
  for (int i = 0; i < 4; ++i) out[i] = canvas.WorldToScreenPoint(Vector3(m * Vector4(pts[i], 0, 1)));
}

// Measures the screen distance between the local origin and the point one unit up, so the scale of
// the transform and the canvas are both included, then applies the press size.
float Graphic::ScreenScale(const Canvas& canvas) const {
  const Matrix4 m = GetTransform()->GetLocalToWorldMatrix();
  const Vector2 a = canvas.WorldToScreenPoint(Vector3(m * Vector4(0, 0, 0, 1)));
  const Vector2 b = canvas.WorldToScreenPoint(Vector3(m * Vector4(0, 1, 0, 1)));
  return glm::length(b - a) * GetPressScale();
}

}  // namespace platform
