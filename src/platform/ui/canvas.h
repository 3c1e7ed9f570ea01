#pragma once
// The root of an interface: draws the elements below it as one screen layer, sizes its own
// rectangle to the screen (divided by the scale of a CanvasScaler on the same object), and
// maps canvas units to screen pixels for drawing and for hit tests.
//
// Overlay canvases put one canvas unit at `scale` screen pixels, with world space equal to
// screen pixels; camera canvases sit in front of their camera, scaled so the same holds
// through that camera; world-space canvases are placed by their transform and seen through
// their camera. A canvas below another one is part of it unless `overrideSorting` makes it a
// layer of its own.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"
#include "platform/render/renderer.h"

#include <vector>

namespace platform {

class Camera;
class DrawList;
class GameObject;
class Graphic;
class RectTransform;

class Canvas : public Component, public ScreenLayer {
 public:
  /// Where the canvas is drawn: over everything, in front of a camera, or in the world.
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  /// How canvas units reach the screen.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera a ScreenSpaceCamera canvas is drawn with (unset: drawn as an overlay), or the
  /// camera a WorldSpace canvas is seen through (unset: the main camera).
  Ref<Camera> worldCamera;
  /// World units in front of its camera that a ScreenSpaceCamera canvas is placed.
  float planeDistance = 100;
  /// Layers with a higher order draw above (and take touches before) lower ones.
  int sortingOrder = 0;
  /// On a nested canvas: draw as a layer of its own, with its own `sortingOrder`.
  bool overrideSorting = false;

  /// The canvas's rectangle; null (and an error at wake-up) when the object has a plain Transform.
  RectTransform* GetRectTransform() const;
  /// True when no enabled canvas is above this one.
  bool IsRootCanvas() const;
  /// The top-most enabled canvas at or above this one; its mode and mapping apply here.
  Canvas* GetRootCanvas() const;
  /// True when this canvas draws a layer of its own: a root canvas, or a nested one that
  /// overrides the sorting.
  bool IsLayerRoot() const;
  /// Screen pixels per canvas unit from the last layout (1 for world-space canvases).
  float GetScaleFactor() const;

  /// The camera that maps this canvas to the screen; null when it is drawn as an overlay.
  const Camera* GetMappingCamera() const;
  /// The screen pixel (origin bottom-left) where world point `world` of this canvas shows.
  Vector2 WorldToScreenPoint(const Vector3& world) const;
  /// The world point of this canvas's plane under screen pixel `screen`.
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
  /// The part of the screen this canvas can show, in pixels.
  Rect GetScreenRect() const;

  /// Sizes and places the root rectangle for the current screen, then re-derives the layout
  /// of every element below. Nested canvases follow their root and do nothing here.
  void UpdateCanvasLayout();

  /// What a hit test found.
  struct Hit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
  };
  /// The top-most raycast-target graphic of this layer under `screen` (drawn last wins),
  /// skipping branches whose canvas groups do not block raycasts and points outside masks.
  Hit Raycast(Vector2 screen) const;

  /// True when no camera maps this canvas (overlays, and camera canvases without one).
  bool IsOverlay() const override;
  /// The mapping camera; null for overlays.
  const Camera* GetRenderCamera() const override;
  /// `sortingOrder`.
  int GetSortingOrder() const override;
  /// Live, a layer of its own, and its camera (if any) switched on.
  bool IsLayerVisible() const override;
  /// Lays the canvas out and adds every active, enabled graphic of the layer, in hierarchy
  /// order, to `list` in screen pixels.
  void DrawLayer(DrawList& list) override;

  /// Every enabled canvas, in the order they were enabled.
  static const std::vector<Canvas*>& GetAll();
  /// Lays out every enabled root canvas.
  static void UpdateAllLayouts();
  /// The visible layer canvases, the one drawn on top first: overlays above camera layers,
  /// then by camera depth, sorting order and, last, the order they were enabled.
  static std::vector<Canvas*> LayersTopFirst();

  /// Reports a missing RectTransform.
  void Awake() override;
  /// Registers the layer, makes sure an event system exists from the next frame on and lays
  /// the canvas out, so sizes are right from the first frame.
  void OnEnable() override;
  /// Unregisters the layer.
  void OnDisable() override;

  /// Registers the fields data may set.
  static void Reflect(TypeBuilder<Canvas>& t);

 private:
  float scaleFactor_ = 1;
  static inline Static<std::vector<Canvas*>> enabled_{};
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::Canvas::RenderMode> {
  static constexpr std::array names{"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
};
