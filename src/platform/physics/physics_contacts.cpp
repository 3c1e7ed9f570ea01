/*
 * Turns what the physics world noticed into collision and trigger calls on components.
 * BeginContact only records solid contacts; DeliverCollisions later drains that record and tells
 * both sides. Trigger changes arrive as ready lists and go out as exits, then enters, then stays.
 * All calls pass through Deliver, and since a callback may destroy or switch off the colliders
 * involved, the pair is checked again before each one.
 */
#include "platform/physics/physics_system.h"

#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

using namespace detail;

namespace {

// Gathers the components into a list of its own, so callbacks that change the object do not
// disturb the walk in Deliver. The Transform is left out.
std::vector<Component*> Receivers(GameObject* go) {
  std::vector<Component*> out;
  if (!go || !go->IsAlive()) return out;
  for (Component* c : go->GetAllComponents()) {
    if (c != go->GetTransform()) out.push_back(c);
  }
  return out;
}

// Calls `hook` on every live component of the collider's object, and of its body's object when
// that is another one, while `still` holds. Both are checked again before each call: an earlier
// call may switch anything off.
template <class Still, class Hook>
void Deliver(Collider* self, GameObject* bodyObject, Still&& still, Hook&& hook) {
  if (!self || !self->IsAlive()) return;
  GameObject* own = self->GetGameObject();
  // When the collider sits on the body's own object the second entry is null, which Receivers
  // turns into an empty list, so no component is called twice.
  for (GameObject* go : {own, bodyObject != own ? bodyObject : nullptr}) {
    for (Component* c : Receivers(go)) {
      if (!still()) return;
      if (c->IsActiveAndEnabled()) hook(*c);
    }
  }
}

}  // namespace

void PhysicsSystem::Impl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (fa->IsSensor() || fb->IsSensor()) return;
  // The older collider hears first, whatever order Box2D paired them in.
  const bool swap = StateOf(fa)->serial > StateOf(fb)->serial;
  if (swap) std::swap(fa, fb);
  PendingCollision hit;
  hit.a = StateOf(fa)->collider;
  hit.b = StateOf(fb)->collider;
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  const int count = contact->GetManifold()->pointCount;
  // Box2D's normal points from its fixture A to its fixture B; after a swap the sign is turned so
  // that it runs from hit.a to hit.b.
  const Vector2 normal = FromB2(manifold.normal) * (swap ? -1.0f : 1.0f);
  for (int i = 0; i < count; ++i) {
    hit.contacts.push_back({FromB2(manifold.points[i]), normal, manifold.separations[i]});
  }
  const b2Vec2 at = count > 0 ? manifold.points[0] : fa->GetBody()->GetWorldCenter();
  // Read now, because the solver changes the velocities once it resolves the contact.
  hit.velocityA = FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
  hit.velocityB = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at));
  collisions.push_back(std::move(hit));
}

void PhysicsSystem::Impl::DeliverTriggerChanges(const TriggerChanges& changes) {
  for (const auto& p : changes.exits) {
    Collider* a = p.first.Get();
    Collider* b = p.second.Get();
    // A pair whose enter was never delivered gets no exit either.
    if (!a || !b || !p.entered) continue;
    auto bothAlive = [&p] { return p.first && p.second; };
    Deliver(a, BodyObjectOf(a), bothAlive, [b](Component& c) { c.OnTriggerExit(b); });
    Deliver(b, BodyObjectOf(b), bothAlive, [a](Component& c) { c.OnTriggerExit(a); });
  }
  auto deliverPair = [this](const TriggerPair& p, auto&& call) {
    auto current = FindPair(p.a, p.b);
    if (current == pairs.end()) return;
    // Set before the calls, so an overlap that ends during them already counts as entered.
    current->entered = true;
    Collider* a = p.first.Get();
    Collider* b = p.second.Get();
    auto stillTouching = [this, &p] { return PairCurrent(p.a, p.b); };
    Deliver(a, BodyObjectOf(a), stillTouching, [&](Component& c) { call(c, b); });
    Deliver(b, BodyObjectOf(b), stillTouching, [&](Component& c) { call(c, a); });
  };
  for (const auto& p : changes.enters) deliverPair(p, [](Component& c, Collider* other) { c.OnTriggerEnter(other); });
  for (const auto& p : changes.stays) deliverPair(p, [](Component& c, Collider* other) { c.OnTriggerStay(other); });
}

void PhysicsSystem::Impl::DeliverCollisions() {
  std::vector<PendingCollision> hits;
  // Contacts recorded while callbacks run go into the emptied member and not into the list being
  // walked.
  hits.swap(collisions);
  for (const auto& hit : hits) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? hit.a : hit.b).Get();
      Collider* other = (side == 0 ? hit.b : hit.a).Get();
      // Checked for each side, since the first side's callbacks may have destroyed or disabled
      // either collider; the second side then hears nothing.
      if (!self || !other || !self->IsSimulated() || !other->IsSimulated()) break;
      Collision collision;
      collision.collider = other;
      collision.gameObject = other->GetGameObject();
      collision.transform = other->GetTransform();
      collision.rigidbody = other->GetAttachedRigidbody();
      collision.otherCollider = self;
      const float flip = side == 0 ? -1.0f : 1.0f;  // Box2D's normal points from a to b
      // The copy leaves the stored normal as it is for the other side. With a resting on top of b
      // the stored normal is (0, -1): a receives (0, 1) and b receives (0, -1).
      for (ContactPoint2D point : hit.contacts) {
        point.normal *= flip;
        collision.contacts.push_back(point);
      }
      collision.relativeVelocity = side == 0 ? hit.velocityB - hit.velocityA : hit.velocityA - hit.velocityB;
      auto bothSimulated = [&hit] { return hit.a && hit.b && hit.a->IsSimulated() && hit.b->IsSimulated(); };
      Deliver(self, BodyObjectOf(self), bothSimulated, [&collision](Component& c) { c.OnCollisionEnter(collision); });
    }
  }
}

void PhysicsSystem::Impl::DeliverEndedOverlaps(Collider* collider, GameObject* bodyObject,
                                               const std::vector<Ref<Collider>>& ended, bool notifyOwnSide) {
  // The callbacks capture raw pointers, so both Refs are tested before each call and the calls
  // stop once either collider has gone.
  const Ref<Collider> self(collider);
  for (const Ref<Collider>& other : ended) {
    Collider* o = other.Get();
    if (!o) continue;
    auto bothAlive = [&self, &other] { return self && other; };
    Deliver(o, BodyObjectOf(o), bothAlive, [collider](Component& c) { c.OnTriggerExit(collider); });
    if (notifyOwnSide) Deliver(collider, bodyObject, bothAlive, [o](Component& c) { c.OnTriggerExit(o); });
  }
}

}  // namespace platform
