#pragma once
// An orthographic camera: it looks down -z at the world from its object's x and y, showing
// `orthographicSize` world units above and below its centre. Screen points are pixels with
// the origin bottom-left; viewport points run 0..1 over the camera's viewport.

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"

#include <vector>

namespace platform {

class Camera : public Component {
 public:
  enum class ClearFlags { SolidColor, Nothing };

  /// Half the height of the view in world units.
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  ClearFlags clearFlags = ClearFlags::SolidColor;
  /// Cameras draw in increasing depth.
  float depth = 0;
  /// Layers drawn (bit i for layer i).
  unsigned cullingMask = 0xFFFFFFFFu;
  /// Part of the screen used, in 0..1.
  Rect viewport{0, 0, 1, 1};

  /// The first enabled camera tagged "MainCamera", or null.
  static Camera* GetMain();
  /// Every enabled camera, in the order they were enabled.
  static const std::vector<Camera*>& GetAllCameras();

  /// Width over height of the camera's pixel rectangle.
  float GetAspect() const;
  /// The camera's pixel rectangle on the screen.
  Rect GetPixelRect() const;
  /// Half the width of the view in world units.
  float GetHalfWidth() const { return orthographicSize * GetAspect(); }

  /// z of the result is the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// z of `screen` is the distance in front of the camera; the result has z = camera z + that.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;
  /// World units per screen pixel.
  float GetWorldUnitsPerPixel() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Camera>& t);

 private:
  static inline Static<std::vector<Camera*>> enabled_{};
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::Camera::ClearFlags> {
  static constexpr std::array names{"SolidColor", "Nothing"};
};
