#pragma once
// Draws a sprite at its object's transform: tinted, flipped, at its own size or stretched to a
// size with nine-slice borders kept, and optionally outlined by its material (wrapped
// obstacles swap to an outline material while the rope holds them).

#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/render/renderer.h"

#include <memory>

namespace platform {

class Sprite;

class SpriteRenderer : public Renderer {
 public:
  /// How the sprite fills its drawn size.
  enum class DrawMode { Simple, Sliced };

  /// The picture; null draws nothing. Shared with the resource cache.
  std::shared_ptr<Sprite> sprite;
  /// Multiplies the sprite's pixels (and the material's colour).
  Color color = Color::White();
  /// Mirror the picture across its vertical (flipX) or horizontal (flipY) axis.
  bool flipX = false;
  bool flipY = false;
  /// Simple draws the sprite at its own world size; Sliced stretches it to `size` keeping the
  /// sprite's borders at their pixel scale.
  DrawMode drawMode = DrawMode::Simple;
  /// World size in Sliced mode.
  Vector2 size{1, 1};

  /// The size drawn, in world units before the transform's scale.
  Vector2 GetDrawnSize() const;
  /// The four world corners (bottom-left, bottom-right, top-right, top-left) of the drawn
  /// rectangle, after the transform; false without a sprite.
  bool GetWorldCorners(Vector3 corners[4]) const;

  /// The material's colour multiplies `color`; a material with an outline width draws the
  /// sprite's silhouette grown by that many world units in the outline colour beneath it.
  void Draw(DrawList& list, const Camera& camera) const override;

  /// Registers the fields prefab data may set (the sprite and material by resource path).
  static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::SpriteRenderer::DrawMode> {
  static constexpr std::array names{"Simple", "Sliced"};
};
