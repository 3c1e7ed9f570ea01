#pragma once
// Base of everything drawn in the world (sprites, shapes, lines, ropes, skeletons). A renderer
// is drawn by every camera whose culling mask holds its object's layer, ordered by sorting
// layer, then sorting order, then the order renderers were enabled.

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Camera;
class DrawList;
class Material;

class Renderer : public Component {
 public:
  /// One of the project's sorting layers ("Default", "Hint", ...).
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  /// How it paints (shared: changing the material changes every renderer using it); null
  /// paints with the renderer's own colours. Each renderer says how it applies it.
  std::shared_ptr<Material> material;

  /// Adds this renderer's drawing, in `camera`'s screen pixels, to `list`.
  virtual void Draw(DrawList& list, const Camera& camera) const = 0;

  /// Every enabled renderer, in the order enabled.
  static const std::vector<Renderer*>& GetAll();
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Renderer>& t);
  /// Registers the fields every renderer has ("sortingLayerName", "sortingOrder", "material")
  /// on a derived renderer's type; call it from the derived Reflect (in a file that includes
  /// platform/render/material.h).
  template <class T>
  static void ReflectRendererFields(TypeBuilder<T>& t) {
    t.Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material);
  }

 private:
  static inline Static<std::vector<Renderer*>> enabled_{};
};

/// Something drawn over the world on the screen: an interface canvas. Overlay layers draw last,
/// by sorting order; camera layers draw right after their camera's world renderers.
class ScreenLayer {
 public:
  virtual ~ScreenLayer() = default;
  /// True for a layer drawn over everything, not with a camera.
  virtual bool IsOverlay() const = 0;
  /// The camera a non-overlay layer draws with (null draws it as an overlay).
  virtual const Camera* GetRenderCamera() const = 0;
  virtual int GetSortingOrder() const = 0;
  /// Whether it draws this frame.
  virtual bool IsLayerVisible() const = 0;
  /// Adds the layer's drawing, in screen pixels, to `list`.
  virtual void DrawLayer(DrawList& list) = 0;

  /// Every registered layer; layers register while enabled.
  static const std::vector<ScreenLayer*>& GetAll();
  static void Register(ScreenLayer* layer);
  static void Unregister(ScreenLayer* layer);

 private:
  static inline Static<std::vector<ScreenLayer*>> layers_{};
};

}  // namespace platform
