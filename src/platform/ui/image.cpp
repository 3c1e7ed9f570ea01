/*
 * Draws a sprite or flat colour in one of two ways. Sliced images with a border become a grid of
 * triangles in DrawSliced; the others become one quad, first fitted to the sprite's aspect and
 * then cut by the fill amount. Both paths work in local units, convert to screen pixels through
 * the canvas and hand the result to the draw list.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <vector>

#include "platform/core/component_registry.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {
// Sprites are authored at 100 pixels per world unit, which is also one canvas unit per pixel.
constexpr float kReferencePixelsPerUnit = 100;
}  // namespace

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (!sprite || !rect) return;
  // A sprite 256 pixels wide at 200 pixels per unit gives k = 0.5 and a width of 128 canvas units.
  const float k = kReferencePixelsPerUnit / sprite->pixelsPerUnit;
  rect->SetSizeDelta({sprite->width * k, sprite->height * k});
}

// Shrinks one side only and shares out the spare room by the pivot. A 200 by 100 sprite in a 100
// by 100 rectangle gets height 50, and a pivot y of 0.5 moves it up by 25. Empty sizes return
// early, which keeps the divisions valid.
Rect Image::FitToSprite(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 || r.height <= 0) {
    return r;
  }
  const Vector2 pivot = GetRectTransform()->GetPivot();
  const float spriteAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
  Rect out = r;
  if (spriteAspect > r.width / r.height) {
    out.height = r.width / spriteAspect;
    out.y += (r.height - out.height) * pivot.y;
  } else {
    out.width = r.height * spriteAspect;
    out.x += (r.width - out.width) * pivot.x;
  }
  return out;
}

void Image::Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const {
  const Color c = GetDrawColor(groupAlpha);
  if (c.a <= 0) return;
  Rect r = GetRectTransform()->GetRect();
  // A sliced image without a sprite or border has nothing to slice and goes on as a plain quad,
  // where preserveAspect applies.
  if (type == Type::Sliced && sprite && sprite->border != Vector4(0)) {
    DrawSliced(list, canvas, r, c);
    return;
  }
  r = FitToSprite(r);
  Vector2 uvMin(0, 0), uvMax(1, 1);  // v runs down from the sprite's top
  if (type == Type::Filled) {
    // Position and texture range are cut by the same share, so the sprite is revealed rather than
    // squeezed. At 0.25 from the right, a 200 wide rectangle starts 150 further on, is 50 wide and
    // shows u from 0.75 to 1. x and y must move before the size is reduced, as they use the full
    // size.
    const float f = Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == 1) {
        r.x += r.width * (1 - f);
        uvMin.x = 1 - f;
      } else {
        uvMax.x = f;
      }
      r.width *= f;
    } else {
      if (fillOrigin == 1) {
        r.y += r.height * (1 - f);
        uvMax.y = f;
      } else {
        uvMin.y = 1 - f;
      }
      r.height *= f;
    }
  }
  Vector2 corners[4];
  LocalRectToScreen(canvas, r, corners);
  list.AddQuad(sprite, corners, c, uvMin, uvMax);
}

void Image::DrawSliced(DrawList& list, const Canvas& canvas, const Rect& r, Color c) const {
  // Converts sprite pixels to canvas units; a multiplier of zero or less counts as 1.
  const float k =
      kReferencePixelsPerUnit / sprite->pixelsPerUnit / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1);
  float left = sprite->border.x * k, bottom = sprite->border.y * k;
  float right = sprite->border.z * k, top = sprite->border.w * k;
  // Borders wider than the rectangle shrink together so the corners still meet.
  if (left + right > r.width && left + right > 0) {
    const float s = r.width / (left + right);
    left *= s;
    right *= s;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float s = r.height / (bottom + top);
    bottom *= s;
    top *= s;
  }
  // At least 1, since the texture coordinates below divide by these.
  const float sw = static_cast<float>(std::max(sprite->width, 1));
  const float sh = static_cast<float>(std::max(sprite->height, 1));
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  // These use the sprite's own border sizes, not the shrunken ones, so a squeezed corner still
  // shows its whole picture. A border of 16 on a 64 pixel sprite cuts at 0.25 and 0.75. vs falls
  // while ys rises because v runs down.
  const float us[4] = {0, sprite->border.x / sw, 1 - sprite->border.z / sw, 1};
  const float vs[4] = {1, 1 - sprite->border.y / sh, sprite->border.w / sh, 0};

  const Matrix4 m = GetTransform()->GetLocalToWorldMatrix();
  std::vector<DrawVertex> vertices;
  // Four columns by four rows of vertices, shared between neighbouring slices. The indices need at
  // most 9 slices of 6, which is 54.
  vertices.reserve(16);
  for (int iy = 0; iy < 4; ++iy) {
    for (int ix = 0; ix < 4; ++ix) {
      const Vector2 screen = canvas.WorldToScreenPoint(Vector3(m * Vector4(xs[ix], ys[iy], 0, 1)));
      vertices.push_back({screen, c, {us[ix], vs[iy]}});
    }
  }
  std::vector<int> indices;
  indices.reserve(54);
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter) continue;
      // Vertices lie row by row, four to a row, so d and e sit right above a and b. The slice at
      // ix = 2, iy = 1 uses 6, 7, 10 and 11.
      const int a = iy * 4 + ix, b = a + 1, d = a + 4, e = a + 5;
      indices.insert(indices.end(), {a, b, e, a, e, d});
    }
  }
  // The texture is rasterised at the size its borders are drawn at, so corners stay crisp.
  const float pixelsPerUnit = ScreenScale(canvas);
  list.AddTriangles(sprite, Vector2(sw, sh) * k * pixelsPerUnit, std::move(vertices), std::move(indices));
}

void Image::Reflect(TypeBuilder<Image>& t) {
  ReflectGraphic(t);
  t.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("fillCenter", &Image::fillCenter)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

}  // namespace platform
