#include "platform/ui/raw_image.h"

#include "platform/core/component_registry.h"
#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void RawImage::Draw(DrawList& list, const Canvas& canvas, float groupAlpha) const {
  const Color c = GetDrawColor(groupAlpha);
  if (c.a <= 0) return;
  Vector2 corners[4];
  LocalRectToScreen(canvas, GetRectTransform()->GetRect(), corners);
  // The draw list's v runs down from the top; uvRect's y runs up from the bottom.
  const Vector2 uvMin(uvRect.xMin(), 1 - uvRect.yMax());
  const Vector2 uvMax(uvRect.xMax(), 1 - uvRect.yMin());
  list.AddQuad(texture, corners, c, uvMin, uvMax);
}

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
  ReflectGraphic(t);
  t.Field("texture", &RawImage::texture).Setter("uvRect", &RawImage::SetUvRectValues);
}

}  // namespace platform
