/*
 * Turns a sprite into screen-space draw commands: one textured quad, or a grid of nine when the
 * sprite is sliced and has borders. Both paths lay out a rectangle around the pivot in local units
 * and send its points through the object's transform and then the camera, so rotation and scale
 * are already in the vertices. The material's colour is multiplied into the tint before either
 * path is taken.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"

namespace platform {

Vector2 SpriteRenderer::GetDrawnSize() const {
  if (drawMode == DrawMode::Sliced) return size;
  return sprite ? sprite->GetWorldSize() : Vector2(0, 0);
}

bool SpriteRenderer::GetWorldCorners(Vector3 corners[4]) const {
  if (!sprite) return false;
  const Vector2 s = GetDrawnSize();
  // The pivot lands on the object's origin: a size of 2 by 1 with pivot (0.5, 0.5) spans (-1,
  // -0.5) to (1, 0.5).
  const Vector2 lo = -sprite->pivot * s;
  const Vector2 hi = lo + s;
  const Transform* t = GetTransform();
  corners[0] = t->TransformPoint({lo.x, lo.y, 0});
  corners[1] = t->TransformPoint({hi.x, lo.y, 0});
  corners[2] = t->TransformPoint({hi.x, hi.y, 0});
  corners[3] = t->TransformPoint({lo.x, hi.y, 0});
  return true;
}

namespace {

Vector2 ToScreen(const Camera& camera, const Vector3& world) {
  const Vector3 s = camera.WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Nine quads between the border lines; screen positions and uvs come from bilinear weights
// over the drawn rectangle, so rotation and scale carry over.
void AddSliced(DrawList& list, const SpriteRenderer& r, const Camera& camera, Color tint) {
  const Sprite& sprite = *r.sprite;
  const Vector2 s = r.GetDrawnSize();
  const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
  // Borders in world units, shrunk proportionally when the size is smaller than both together.
  float left = sprite.border.x / ppu, bottom = sprite.border.y / ppu;
  float right = sprite.border.z / ppu, top = sprite.border.w / ppu;
  // Borders of 0.3 and 0.5 on a width of 0.4 get the factor 0.5 and become 0.15 and 0.25, which
  // leaves a middle column of no width. Without this the inner lines would cross and the cells
  // fold over.
  const float fitX = left + right > s.x && left + right > 0 ? s.x / (left + right) : 1;
  const float fitY = bottom + top > s.y && bottom + top > 0 ? s.y / (bottom + top) : 1;
  left *= fitX;
  right *= fitX;
  bottom *= fitY;
  top *= fitY;

  const float xs[4] = {0, left, s.x - right, s.x};
  const float ys[4] = {0, bottom, s.y - top, s.y};
  const float w = static_cast<float>(std::max(sprite.width, 1));
  const float h = static_cast<float>(std::max(sprite.height, 1));
  // The uvs use the unshrunk borders, so a squeezed border still shows all its art. A width of 100
  // pixels with borders 20 and 10 gives 0, 0.2, 0.9, 1.
  float us[4] = {0, sprite.border.x / w, 1 - sprite.border.z / w, 1};
  // v runs down from the top of the sprite.
  float vs[4] = {1, 1 - sprite.border.y / h, sprite.border.w / h, 0};
  if (r.flipX) {
    for (float& u : us) u = 1 - u;
  }
  if (r.flipY) {
    for (float& v : vs) v = 1 - v;
  }

  const Vector2 lo = -sprite.pivot * s;
  const Transform* t = r.GetTransform();
  std::vector<DrawVertex> vertices;
  vertices.reserve(16);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const Vector3 world = t->TransformPoint({lo.x + xs[i], lo.y + ys[j], 0});
      vertices.push_back({ToScreen(camera, world), tint, {us[i], vs[j]}});
    }
  }
  std::vector<int> indices;
  indices.reserve(54);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Vertices lie in rows of four, so a + 1 is the next column and a + 4 the next row; the two
      // triangles share the diagonal from a to a + 5.
      const int a = j * 4 + i;
      indices.insert(indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
    }
  }
  // Rasterise so one sprite pixel covers as many screen pixels as the borders are scaled by.
  const float pixelsPerUnit = 1.0f / std::max(camera.GetWorldUnitsPerPixel(), 1e-6f);
  const Vector3 scale = t->GetLossyScale();
  // A 200 pixel sprite at 100 pixels per unit, with 50 screen pixels per unit and a scale of 2, is
  // rasterised 200 wide. The absolute value keeps a mirrored scale from giving a negative size.
  const Vector2 raster(w * pixelsPerUnit / ppu * std::abs(scale.x), h * pixelsPerUnit / ppu * std::abs(scale.y));
  list.AddTriangles(r.sprite, raster, std::move(vertices), std::move(indices));
}

}  // namespace

void SpriteRenderer::Draw(DrawList& list, const Camera& camera) const {
  if (!sprite || sprite->width <= 0 || sprite->height <= 0) return;
  Color tint = color;
  if (material) tint = tint * material->color;
  if (tint.a <= 0 && !(material && material->outlineWidth > 0)) return;

  // A sliced sprite without borders goes on to the single quad, still stretched to `size` because
  // GetDrawnSize looks at the mode alone.
  if (drawMode == DrawMode::Sliced && sprite->border != Vector4(0)) {
    AddSliced(list, *this, camera, tint);
    return;
  }
  Vector3 world[4];
  GetWorldCorners(world);
  const Vector2 corners[4] = {ToScreen(camera, world[0]), ToScreen(camera, world[1]), ToScreen(camera, world[2]),
                              ToScreen(camera, world[3])};
  const Vector2 uvMin(flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f);
  const Vector2 uvMax(flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f);
  list.AddQuad(sprite, corners, tint, uvMin, uvMax);
  if (material && material->outlineWidth > 0) {
    // The quad just added must still be the last command, so add nothing in between. The width
    // goes from world units to pixels: 0.05 at 0.01 units per pixel is 5.
    DrawCommand& quad = list.Commands().back();
    quad.spriteOutlineWidth = material->outlineWidth / std::max(camera.GetWorldUnitsPerPixel(), 1e-6f);
    quad.spriteOutlineColor = material->outlineColor;
  }
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  ReflectRendererFields(t);
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("drawMode", &SpriteRenderer::drawMode)
      .Field("size", &SpriteRenderer::size);
}

}  // namespace platform
