#pragma once
// A sprite used as a plain texture over the element's rectangle, showing the part named by a
// uv rectangle. Game code that makes pixels at run time wraps them with Sprite::FromPixels
// and sets the result here.

#include "platform/math/math.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

#include <memory>

namespace platform {

class RawImage : public Graphic {
 public:
  /// The texture; shared. Null draws a flat `color` rectangle.
  std::shared_ptr<Sprite> texture;
  /// The part of the texture shown, 0..1 with the origin at its bottom-left corner.
  Rect uvRect{0, 0, 1, 1};

  /// One quad with the uv rectangle.
  void Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const override;

  /// Registers the fields data may set (the uv rectangle as [x, y, width, height]).
  static void Reflect(TypeBuilder<RawImage>& t);

 private:
  /// Data writes the uv rectangle as [x, y, width, height].
  void SetUvRectValues(Vector4 xywh) { uvRect = {xywh.x, xywh.y, xywh.z, xywh.w}; }
};

}  // namespace platform
