#pragma once
// How a renderer paints: a base colour, and for outline looks an outline colour and width.
// Materials are shared assets ("Materials/RopeLite" loads assets/Materials/RopeLite.json), so
// changing one changes every renderer that uses it, as the game expects.

#include "platform/core/resources.h"
#include "platform/math/math.h"

#include <memory>
#include <string>

namespace platform {

class Material : public Asset {
 public:
  Material() = default;
  explicit Material(Color tint) : color(tint) {}

  std::string name;
  Color color = Color::White();
  /// Outline drawn around the shape or sprite; width in world units (0: none).
  Color outlineColor = Color::Black();
  float outlineWidth = 0;

  /// A material made in code.
  static std::shared_ptr<Material> Create(std::string name, Color color, Color outlineColor = Color::Black(),
                                          float outlineWidth = 0);
  /// Reads {"color": "#RRGGBB", "outlineColor": ..., "outlineWidth": n}.
  static std::shared_ptr<Material> LoadResource(ResourceCache& cache, const std::string& path, std::string* error);
};

}  // namespace platform
