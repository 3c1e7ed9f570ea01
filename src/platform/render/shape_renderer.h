#pragma once
// Draws level geometry (boxes, circles, rounded boxes, polygons) with a fill, an outline and an
// optional two-colour gradient. The shape becomes a generated SVG sprite, so its edges are
// anti-aliased like the rest of the art, and is re-generated only when its look changes.

#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/render/renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Sprite;

class ShapeRenderer : public Renderer {
 public:
  /// The outline the shape follows.
  enum class Shape { Box, Circle, Polygon, RoundedBox };

  Shape shape = Shape::Box;
  /// Width and height in local units, centred on the object (a circle with unequal sides is
  /// an ellipse).
  Vector2 size{1, 1};
  /// Corner radius of a rounded box, in local units (at most half the shorter side).
  float cornerRadius = 0.1f;
  /// Corners of a polygon in local units, in order (three or more; fewer draw nothing).
  std::vector<Vector2> points;
  /// Colour inside the outline (the gradient's start colour).
  Color fillColor = Color::White();
  /// Outline centred on the edge; width in local units (0: none).
  Color outlineColor = Color::Black();
  float outlineWidth = 0;
  /// With `gradient`, the fill blends from `fillColor` to `gradientColor` along the direction
  /// `gradientAngle` (degrees counter-clockwise from +x; 90 runs bottom to top).
  bool gradient = false;
  Color gradientColor = Color::White();
  float gradientAngle = 90;

  /// The shape's extent in local units, outline included.
  Rect GetLocalBounds() const;
  /// The SVG text of the current look (without the material's tint, with its outline).
  std::string BuildSvg() const;
  /// The sprite drawn for the current look; re-made only when the look changed. Null for a
  /// shape with nothing to draw.
  std::shared_ptr<const Sprite> GetSprite() const;

  /// The material's colour tints the whole shape; a material with an outline width replaces
  /// the shape's own outline colour and width.
  void Draw(DrawList& list, const Camera& camera) const override;

  /// Registers the fields prefab data may set.
  static void Reflect(TypeBuilder<ShapeRenderer>& t);

 private:
  // The generated sprite and the SVG it was made from.
  mutable std::shared_ptr<Sprite> sprite_;
  mutable std::string svg_;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::ShapeRenderer::Shape> {
  static constexpr std::array names{"Box", "Circle", "Polygon", "RoundedBox"};
};
