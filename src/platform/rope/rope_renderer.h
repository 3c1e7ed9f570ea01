#pragma once
// Draws a rope as a smooth thick line: its wrap corners slightly rounded, round joins and round
// ends, in one flat colour taken from a material, so changing the material's colour at run time
// (a warning red, a win-zone colour) recolours the rope at the next frame. A dark outline keeps
// a light rope readable on light walls, and a rope thrown away can be shown snapping back.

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
  /// Width of the dark edge on each side of the line, in world units (0: none), and its colour.
  float outlineWidth = 0.035f;
  Color outlineColor{0.19f, 0.14f, 0.24f, 1};
  /// Seconds a thrown-away rope takes to snap back to its front end.
  float snapBackTime = 0.25f;

  /// Keeps the rope's present line and draws it drawing back into the front end, fading, over
  /// `snapBackTime`; the live rope is drawn as usual meanwhile.
  void ShowSnapBack();
  /// True while a snap-back is being drawn.
  bool IsSnappingBack() const { return snapLeft_ > 0; }

  /// Gives the renderer a material of its own when none was set.
  void Awake() override;
  /// Runs the snap-back's clock.
  void Update() override;
  /// Adds the rope's triangles, in `camera`'s screen pixels, to `list`; nothing for a rope
  /// shorter than its own thickness.
  void Draw(DrawList& list, const Camera& camera) const override;
  /// The smoothed centre line in world units, front to back.
  std::vector<Vector2> BuildLine() const;
  /// The public fields above and the sorting fields of Renderer, by name.
  static void Reflect(TypeBuilder<RopeRenderer>& t);

 private:
  Rope* FindRope() const;

  std::vector<Vector2> snapLine_;
  Color snapColor_{1, 1, 1, 1};
  float snapLeft_ = 0;
};

}  // namespace platform
