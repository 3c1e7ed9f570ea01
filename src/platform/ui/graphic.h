#pragma once
// Base of everything an interface canvas draws (images, texts, raw images): a colour, whether
// it takes touches, and a tint that buttons fade between their state colours. A graphic draws
// its RectTransform's rectangle into a DrawList in screen pixels, with its alpha multiplied by
// the canvas groups above it.

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"

namespace platform {

class Canvas;
class DrawList;
class RectTransform;

class Graphic : public Component {
 public:
  /// Multiplies the sprite (or is the flat colour); alpha fades the graphic.
  Color color = Color::White();
  /// Whether the event system can hit this graphic.
  bool raycastTarget = true;

  /// The element's rectangle; null when the object has a plain Transform.
  RectTransform* GetRectTransform() const;
  /// The nearest enabled canvas above (or on) this object, or null.
  Canvas* GetCanvas() const;

  /// Adds this graphic's drawing, in `canvas`'s screen pixels, with `groupAlpha` (the canvas
  /// groups above it) multiplied into its alpha.
  virtual void Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const = 0;
  /// The local box the drawing covers, for culling; the rectangle unless drawing overflows it.
  virtual Rect GetLocalDrawBounds() const;
  /// True when local point `local` (in the element's own space) hits this graphic.
  virtual bool IsRaycastLocationValid(Vector2 local) const;

  /// Fades the tint to `target` over `duration` seconds of real time (or scaled time); 0 sets it
  /// at once. Buttons tint their target graphic through this.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
  /// The tint at this moment of the fade.
  Color GetTintColor() const;
  /// Eases the drawn size, about the rectangle's centre, to `target` times its rectangle over
  /// `duration` seconds of real time; 0 sets it at once. Buttons press in through this; the
  /// transform (and so any tween on it) is left alone.
  void CrossFadeScale(float target, float duration);
  /// The drawn size factor at this moment of the ease.
  float GetPressScale() const;
  /// `color` times the tint, with `groupAlpha` multiplied into the alpha: what is drawn.
  Color GetDrawColor(float groupAlpha) const;

 protected:
  /// The four screen corners of local rectangle `local` in the order DrawList::AddQuad takes
  /// (bottom-left, bottom-right, top-right, top-left).
  void LocalRectToScreen(const Canvas& canvas, const Rect& local, Vector2 out[4]) const;
  /// Screen pixels per local unit along the element's y axis (text sizes, borders).
  float ScreenScale(const Canvas& canvas) const;

  /// Registers the fields every graphic shares; derived types call it from their Reflect.
  template <class T>
  static void ReflectGraphic(TypeBuilder<T>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }

 private:
  Color tintFrom_ = Color::White();
  Color tintTo_ = Color::White();
  double fadeStart_ = 0;
  float fadeDuration_ = 0;
  bool fadeUnscaled_ = true;
  float scaleFrom_ = 1;
  float scaleTo_ = 1;
  double scaleStart_ = 0;
  float scaleDuration_ = 0;
};

}  // namespace platform
