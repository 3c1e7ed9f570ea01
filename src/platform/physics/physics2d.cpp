/*
 * Forwards static calls to the PhysicsSystem of the current engine and holds no state of its own.
 * Settings go straight through System(), while ray casts and overlap tests go through Synced(), so
 * they see transforms moved since the last step. The single overlap tests run the same search as
 * their All versions and keep the first entry.
 */
#include "platform/physics/physics2d.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace platform {

namespace {
// Looked up on each call, so it follows Engine::Current(); an engine must be current before
// Physics2D is used.
PhysicsSystem& System() { return Engine::Current().GetSystem<PhysicsSystem>(); }

// What the scene shows is what the queries see.
PhysicsSystem& Synced() {
  // Each query pays for a walk over all bodies and colliders, even when nothing has moved.
  PhysicsSystem& system = System();
  system.SyncTransforms();
  return system;
}

// The system sorts overlap results by serial, so this is the match with the lowest serial, not the
// nearest one.
Collider* First(const std::vector<Collider*>& found) { return found.empty() ? nullptr : found.front(); }
}  // namespace

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  System().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  return System().GetIgnoreLayerCollision(layer1, layer2);
}

Vector2 Physics2D::GetGravity() { return System().GetGravity(); }

void Physics2D::SetGravity(const Vector2& gravity) { System().SetGravity(gravity); }

bool Physics2D::GetQueriesHitTriggers() { return System().GetQueriesHitTriggers(); }

void Physics2D::SetQueriesHitTriggers(bool hit) { System().SetQueriesHitTriggers(hit); }

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, unsigned layerMask) {
  // Passing false makes the system keep just the nearest hit, so front() is the sole entry. The
  // default RaycastHit2D has a null collider and tests false.
  const std::vector<RaycastHit2D> hits = Synced().Raycast(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vector2& origin, const Vector2& direction, float distance,
                                                unsigned layerMask) {
  return Synced().Raycast(origin, direction, distance, layerMask, true);
}

Collider* Physics2D::OverlapPoint(const Vector2& point, unsigned layerMask) {
  return First(Synced().OverlapPoint(point, layerMask));
}

std::vector<Collider*> Physics2D::OverlapPointAll(const Vector2& point, unsigned layerMask) {
  return Synced().OverlapPoint(point, layerMask);
}

Collider* Physics2D::OverlapCircle(const Vector2& center, float radius, unsigned layerMask) {
  return First(Synced().OverlapCircle(center, radius, layerMask));
}

std::vector<Collider*> Physics2D::OverlapCircleAll(const Vector2& center, float radius, unsigned layerMask) {
  return Synced().OverlapCircle(center, radius, layerMask);
}

Collider* Physics2D::OverlapBox(const Vector2& center, const Vector2& size, float angle, unsigned layerMask) {
  return First(Synced().OverlapBox(center, size, angle, layerMask));
}

std::vector<Collider*> Physics2D::OverlapBoxAll(const Vector2& center, const Vector2& size, float angle,
                                                unsigned layerMask) {
  return Synced().OverlapBox(center, size, angle, layerMask);
}

void Physics2D::SyncTransforms() { System().SyncTransforms(); }

}  // namespace platform
