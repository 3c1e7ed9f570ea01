#pragma once
// A sprite drawn over the element's rectangle: stretched, nine-sliced by the sprite's
// borders, or cut off by a fill amount; flat colour when no sprite is set.

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

#include <memory>

namespace platform {

class Image : public Graphic {
 public:
  /// How the sprite covers the rectangle.
  enum class Type { Simple, Sliced, Filled };
  /// The direction a filled image grows in.
  enum class FillMethod { Horizontal, Vertical };

  /// The picture; shared with the resource cache. Null draws a flat `color` rectangle.
  std::shared_ptr<Sprite> sprite;
  /// Stretched, nine-sliced or filled.
  Type type = Type::Simple;
  /// Simple and filled images shrink to the sprite's aspect inside the rectangle, about the pivot.
  bool preserveAspect = false;
  /// Sliced images: whether the middle of the nine slices is drawn.
  bool fillCenter = true;
  /// Filled images: horizontal or vertical.
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0 fills from the left (horizontal) or bottom (vertical), 1 from the right or top.
  int fillOrigin = 0;
  /// Filled images: the part shown, 0..1.
  float fillAmount = 1;
  /// Sliced borders are the sprite's pixels at 100 per canvas unit, divided by this.
  float pixelsPerUnitMultiplier = 1;

  /// Sizes the rectangle to the sprite's pixels at 100 per canvas unit (no-op without a sprite).
  void SetNativeSize();

  /// One quad, or nine slices in one triangle list.
  void Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const override;

  /// Registers the fields data may set (sprites by resource path).
  static void Reflect(TypeBuilder<Image>& t);

 private:
  Rect FitToSprite(const Rect& r) const;
  void DrawSliced(DrawList& list, const Canvas& canvas, const Rect& r, Color c) const;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::Image::Type> {
  static constexpr std::array names{"Simple", "Sliced", "Filled"};
};

template <>
struct platform::EnumNames<platform::Image::FillMethod> {
  static constexpr std::array names{"Horizontal", "Vertical"};
};
