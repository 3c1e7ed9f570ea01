#pragma once
// Draws a rope as a smooth thick line: its wrap corners slightly rounded, round joins and round
// ends, in one flat colour taken from a material, so changing the material's colour at run time
// (a warning red, a win-zone colour) recolours the rope at the next frame.

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/render/renderer.h"

#include <memory>
#include <vector>

namespace platform {

class Material;
class Rope;

class RopeRenderer : public Renderer {
 public:
  /// The rope drawn; the Rope on this object or the nearest one above it when unset.
  Ref<Rope> rope;
  /// Shared colour source; a white material of its own when none is given.
  std::shared_ptr<Material> material;
  /// Thickness of the line in world units.
  float width = 0.12f;
  /// How far before and after each wrap point the line starts to bend, in world units.
  float cornerRadius = 0.1f;

  /// Gives the renderer a material of its own when none was set.
  void Awake() override;
  /// Adds the rope's triangles, in `camera`'s screen pixels, to `list`; nothing for a rope
  /// shorter than its own thickness.
  void Draw(DrawList& list, const Camera& camera) const override;
  /// The smoothed centre line in world units, front to back.
  std::vector<Vector2> BuildLine() const;
  /// The public fields above and the sorting fields of Renderer, by name.
  static void Reflect(TypeBuilder<RopeRenderer>& t);

 private:
  Rope* FindRope() const;
};

}  // namespace platform
