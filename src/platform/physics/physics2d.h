#pragma once
// The game's door to 2D physics: the layer collision matrix, gravity and the queries (ray
// casts and overlap tests filtered by a layer mask). Queries first bring the physics world in
// line with transforms moved since the last step, so they see what the scene shows.

#include "platform/math/math.h"

#include <limits>
#include <vector>

namespace platform {

class Collider;

/// The first (or one) collider a ray met.
struct RaycastHit2D {
  Collider* collider = nullptr;
  /// Where the ray met the collider's surface, and the surface normal there.
  Vector2 point{0, 0};
  Vector2 normal{0, 0};
  /// Distance from the origin in world units, and as a fraction of the cast distance.
  float distance = 0;
  float fraction = 0;

  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  /// Every layer.
  static constexpr unsigned kAllLayers = 0xFFFFFFFFu;
  /// Every layer but "Ignore Raycast" (layer 2): the default of the queries.
  static constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);

  /// Stops (or restores) contacts and trigger overlaps between colliders on `layer1` and
  /// `layer2` (0..31); current overlaps between them end at the next step.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  /// World gravity in units per second squared; (0, 0) unless a scene sets it.
  static Vector2 GetGravity();
  static void SetGravity(const Vector2& gravity);
  /// Whether queries report triggers (true by default).
  static bool GetQueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  /// The nearest collider on `layerMask` that the ray from `origin` along `direction` meets
  /// within `distance` units; an empty hit when none does. A collider the ray starts inside is
  /// not met.
  static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              unsigned layerMask = kDefaultRaycastLayers);
  /// Every collider the ray meets, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction,
                                              float distance = std::numeric_limits<float>::infinity(),
                                              unsigned layerMask = kDefaultRaycastLayers);
  /// A collider on `layerMask` containing the world point, or null.
  static Collider* OverlapPoint(const Vector2& point, unsigned layerMask = kDefaultRaycastLayers);
  static std::vector<Collider*> OverlapPointAll(const Vector2& point, unsigned layerMask = kDefaultRaycastLayers);
  /// A collider on `layerMask` overlapping the circle, or null.
  static Collider* OverlapCircle(const Vector2& center, float radius, unsigned layerMask = kDefaultRaycastLayers);
  static std::vector<Collider*> OverlapCircleAll(const Vector2& center, float radius,
                                                 unsigned layerMask = kDefaultRaycastLayers);
  /// A collider on `layerMask` overlapping the box of `size` turned by `angle` degrees, or null.
  static Collider* OverlapBox(const Vector2& center, const Vector2& size, float angle,
                              unsigned layerMask = kDefaultRaycastLayers);
  static std::vector<Collider*> OverlapBoxAll(const Vector2& center, const Vector2& size, float angle,
                                              unsigned layerMask = kDefaultRaycastLayers);

  /// Brings the physics world in line with every transform moved since the last step.
  static void SyncTransforms();
};

}  // namespace platform
