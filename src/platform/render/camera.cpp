/*
 * Converts points between world, viewport and screen space, with viewport space in the middle:
 * world to screen and back are each two steps through it. The pixel rectangle is worked out from
 * the current screen size on each call, so nothing cached goes stale after a resize. Enabling and
 * disabling keep a list shared by all cameras, which GetMain searches by tag.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

Camera* Camera::GetMain() {
  for (Camera* c : enabled_.get()) {
    if (c->GetGameObject()->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::GetAllCameras() { return enabled_.get(); }

void Camera::OnEnable() { enabled_.get().push_back(this); }

void Camera::OnDisable() {
  auto& list = enabled_.get();
  // Erasing this way keeps the others in order, and that order decides which of several tagged
  // cameras GetMain returns.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Rect Camera::GetPixelRect() const {
  const float w = static_cast<float>(Screen::GetWidth());
  const float h = static_cast<float>(Screen::GetHeight());
  return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::GetAspect() const {
  const Rect r = GetPixelRect();
  // A rectangle without height counts as square, which avoids a division by zero here and in the
  // conversions that use the aspect.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::GetWorldUnitsPerPixel() const {
  const Rect r = GetPixelRect();
  // The full view height is twice orthographicSize: size 5 over 1000 pixels gives 0.01 units per
  // pixel.
  return r.height > 0 ? orthographicSize * 2.0f / r.height : 0.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 p = GetTransform()->GetPosition();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * GetAspect();
  // The camera's centre maps to 0.5. With the camera at x = 2, size 5 and aspect 2, the half width
  // is 10, so world x = 7 gives 5 / 20 + 0.5 = 0.75. orthographicSize must not be 0, as both axes
  // divide by it.
  return {(world.x - p.x) / (2 * halfW) + 0.5f, (world.y - p.y) / (2 * halfH) + 0.5f, world.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  const Vector3 p = GetTransform()->GetPosition();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * GetAspect();
  return {p.x + (v.x - 0.5f) * 2 * halfW, p.y + (v.y - 0.5f) * 2 * halfH, p.z + v.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  const Rect r = GetPixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const Rect r = GetPixelRect();
  // An empty rectangle yields 0 on that axis instead of dividing by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask);
}

}  // namespace platform
