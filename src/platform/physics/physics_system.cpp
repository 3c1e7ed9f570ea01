#include "platform/physics/physics_system.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <tuple>

#include <box2d/box2d.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/geometry2d.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

namespace detail {

struct BodyState;

/// The world's record of one simulated collider.
struct ColliderState {
  Collider* collider = nullptr;
  std::uint64_t serial = 0;       // registration order: ties and callbacks follow it
  BodyState* attached = nullptr;  // the Rigidbody2D it moves with, or null
  b2Body* ownBody = nullptr;      // its own static body while not attached
  std::vector<b2Fixture*> fixtures;
  Pose2D pose;      // the object's pose the shapes were last built or moved for
  Pose2D relative;  // the object's pose in its body's frame, while attached
  int layer = 0;
  std::uint64_t queryStamp = 0;
  bool warnedTooSmall = false;  // a shape scaled down to nothing says so once, not every step
  // The object's ancestors and the set of bodies when its body was last looked up: while both
  // hold, the answer holds too.
  std::vector<const Transform*> ancestry;
  std::uint64_t bodiesEpoch = 0;

  b2Body* Body() const;
};

/// The world's record of one simulated Rigidbody2D.
struct BodyState {
  Rigidbody2D* rigidbody = nullptr;
  b2Body* body = nullptr;
  Pose2D pose;  // position and angle the transform was last seen or written with
  std::vector<ColliderState*> colliders;
  bool moveQueued = false;
  Vector2 moveTarget{0, 0};
  bool rotateQueued = false;
  float rotateTarget = 0;
  bool restoreVelocity = false;
  b2Vec2 savedVelocity{0, 0};
  bool restoreAngular = false;
  float savedAngular = 0;
};

b2Body* ColliderState::Body() const { return attached ? attached->body : ownBody; }

}  // namespace detail

using detail::BodyState;
using detail::ColliderState;
using detail::Pose2D;

namespace {

b2Vec2 ToB2(const Vector2& v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

Pose2D ReadPose(const Transform* t) {
  const Vector3 p = t->GetPosition();
  const Vector3 s = t->GetLossyScale();
  return Pose2D{{p.x, p.y}, t->GetAngle(), {s.x, s.y}};
}

bool NearPlacement(const Pose2D& a, const Pose2D& b) {
  Pose2D x = a;
  x.scale = b.scale;
  return x.Near(b);
}

// `pose` seen from a frame placed at `frame` (its scale ignored: bodies have none).
Pose2D Relative(const Pose2D& pose, const Pose2D& frame) {
  const float radians = -frame.angle * kDeg2Rad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const Vector2 d = pose.position - frame.position;
  return Pose2D{{c * d.x - s * d.y, s * d.x + c * d.y}, std::remainder(pose.angle - frame.angle, 360.0f), pose.scale};
}

ColliderState* StateOf(b2Fixture* fixture) { return reinterpret_cast<ColliderState*>(fixture->GetUserData().pointer); }

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// Box2D welds points closer than half its slop and refuses polygons without an area.
bool UsablePolygon(const std::vector<Vector2>& points) {
  if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
  const std::vector<Vector2> hull = geometry2d::ConvexHull(points);
  if (hull.size() != points.size()) return false;
  const float weld = 0.5f * b2_linearSlop;
  for (size_t i = 0; i < hull.size(); ++i) {
    if (SqrMagnitude(hull[i] - hull[(i + 1) % hull.size()]) <= weld * weld) return false;
  }
  return geometry2d::SignedArea2(hull) > 4 * b2_epsilon;
}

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
  for (GameObject* go : {own, bodyObject != own ? bodyObject : nullptr}) {
    for (Component* c : Receivers(go)) {
      if (!still()) return;
      if (c->IsActiveAndEnabled()) hook(*c);
    }
  }
}

GameObject* BodyObjectOf(Collider* c) {
  Rigidbody2D* rb = c && c->IsAlive() ? c->GetAttachedRigidbody() : nullptr;
  return rb ? rb->GetGameObject() : nullptr;
}

}  // namespace

// ---- the world ------------------------------------------------------------------------------

struct PhysicsSystem::Impl final : b2ContactListener, b2ContactFilter {
  struct TriggerPair {
    std::uint64_t a = 0;  // serials, a < b
    std::uint64_t b = 0;
    Ref<Collider> first;
    Ref<Collider> second;
    bool entered = false;  // its enter has been delivered, so its end owes an exit
  };
  struct PendingCollision {
    Ref<Collider> a;
    Ref<Collider> b;
    std::vector<ContactPoint2D> contacts;  // normals from a toward b
    Vector2 velocityA{0, 0};
    Vector2 velocityB{0, 0};
  };

  explicit Impl(PhysicsSystem& o) : owner(o), world(b2Vec2(0, 0)) {
    layerMasks.fill(0xFFFFFFFFu);
    world.SetContactListener(this);
    world.SetContactFilter(this);
  }

  ~Impl() override {
    // The engine ends every component before its systems, so this only guards against misuse.
    for (auto& st : colliders) st->collider->state_ = nullptr;
    for (auto& b : bodies) b->rigidbody->state_ = nullptr;
  }

  // Solid contacts only: triggers are worked out by the overlap pass after the step.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    if (fa->IsSensor() || fb->IsSensor()) return false;
    const ColliderState* a = StateOf(fa);
    const ColliderState* b = StateOf(fb);
    if (a->collider->GetGameObject() == b->collider->GetGameObject()) return false;
    return owner.LayersCollide(a->layer, b->layer);
  }

  void BeginContact(b2Contact* contact) override {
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
    const Vector2 normal = FromB2(manifold.normal) * (swap ? -1.0f : 1.0f);
    for (int i = 0; i < count; ++i) {
      hit.contacts.push_back({FromB2(manifold.points[i]), normal, manifold.separations[i]});
    }
    const b2Vec2 at = count > 0 ? manifold.points[0] : fa->GetBody()->GetWorldCenter();
    hit.velocityA = FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
    hit.velocityB = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at));
    collisions.push_back(std::move(hit));
  }

  ColliderState* Find(const Collider* c) const { return c ? c->state_ : nullptr; }

  BodyState* FindAttachment(const Collider* c) const {
    for (const Transform* t = c->GetTransform(); t; t = t->GetParent()) {
      if (Rigidbody2D* rb = t->GetGameObject()->GetComponent<Rigidbody2D>(); rb && rb->state_) return rb->state_;
    }
    return nullptr;
  }

  // True when neither the collider's ancestors nor the bodies have changed since its body was
  // looked up; otherwise records the new state and returns false.
  bool AttachmentStillHolds(ColliderState& st) const {
    bool same = st.bodiesEpoch == bodiesEpoch;
    size_t depth = 0;
    for (const Transform* t = st.collider->GetTransform(); t; t = t->GetParent(), ++depth) {
      same = same && depth < st.ancestry.size() && st.ancestry[depth] == t;
    }
    same = same && depth == st.ancestry.size();
    if (same) return true;
    st.ancestry.clear();
    for (const Transform* t = st.collider->GetTransform(); t; t = t->GetParent()) st.ancestry.push_back(t);
    st.bodiesEpoch = bodiesEpoch;
    return false;
  }

  void DestroyFixtures(ColliderState& st) {
    b2Body* body = st.Body();
    for (b2Fixture* f : st.fixtures) body->DestroyFixture(f);
    st.fixtures.clear();
  }

  void CreateFixtures(ColliderState& st) {
    Collider* c = st.collider;
    b2Body* body = st.Body();
    // Shapes in the body's frame: a static collider's own body sits at its object's pose.
    const Pose2D local = st.attached ? Pose2D{st.relative.position, st.relative.angle, {1, 1}} : Pose2D{};
    std::vector<ColliderShape> shapes;
    c->BuildShapes(st.pose.scale, shapes);
    auto tooSmall = [&st, c] {
      if (!st.warnedTooSmall) {
        Log::Error("Collider on '{}' is too small or too thin to simulate; it takes no part until it grows",
                   c->GetGameObject()->GetName());
      }
      st.warnedTooSmall = true;
    };
    for (const ColliderShape& shape : shapes) {
      b2FixtureDef def;
      def.density = c->GetDensity();
      def.friction = c->GetFriction();
      def.restitution = c->GetBounciness();
      def.isSensor = c->IsTrigger();
      def.userData.pointer = reinterpret_cast<uintptr_t>(&st);
      b2CircleShape circle;
      b2PolygonShape polygon;
      if (shape.kind == ColliderShape::Kind::Circle) {
        if (shape.radius <= b2_linearSlop) {
          tooSmall();
          continue;
        }
        circle.m_p = ToB2(local.Apply(shape.center));
        circle.m_radius = shape.radius;
        def.shape = &circle;
      } else {
        std::vector<Vector2> points;
        points.reserve(shape.points.size());
        for (const Vector2& p : shape.points) points.push_back(local.Apply(p));
        if (!UsablePolygon(points)) {
          tooSmall();
          continue;
        }
        std::array<b2Vec2, b2_maxPolygonVertices> vertices;
        for (size_t i = 0; i < points.size(); ++i) vertices[i] = ToB2(points[i]);
        polygon.Set(vertices.data(), static_cast<int32>(points.size()));
        def.shape = &polygon;
      }
      st.fixtures.push_back(body->CreateFixture(&def));
    }
  }

  void UpdateMass(BodyState& b) {
    b2Body* body = b.body;
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    const Rigidbody2D* rb = b.rigidbody;
    if (rb->GetUseAutoMass() && body->GetFixtureList()) return;
    b2MassData md;
    body->GetMassData(&md);
    const float target = rb->mass_;
    if (md.mass > 0 && body->GetFixtureList()) {
      md.I *= target / md.mass;
    } else {
      md.center.SetZero();
      md.I = 0;
    }
    md.mass = target;
    body->SetMassData(&md);
  }

  // Moves a collider's shapes onto `target`'s body, or onto a static body of its own.
  void Attach(ColliderState& st, BodyState* target) {
    BodyState* previous = st.attached;
    if (st.Body()) DestroyFixtures(st);
    if (st.ownBody) {
      world.DestroyBody(st.ownBody);
      st.ownBody = nullptr;
    }
    if (previous) {
      auto& list = previous->colliders;
      list.erase(std::remove(list.begin(), list.end(), &st), list.end());
    }
    st.attached = target;
    if (target) {
      target->colliders.push_back(&st);
      st.relative = Relative(st.pose, target->pose);
    } else {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2(st.pose.position);
      def.angle = st.pose.angle * kDeg2Rad;
      st.ownBody = world.CreateBody(&def);
    }
    CreateFixtures(st);
    if (previous && previous != target) UpdateMass(*previous);
    if (target) UpdateMass(*target);
  }

  void Rebuild(ColliderState& st) {
    DestroyFixtures(st);
    CreateFixtures(st);
    if (st.attached) UpdateMass(*st.attached);
  }

  void ApplySettings(BodyState& b) {
    const Rigidbody2D* rb = b.rigidbody;
    b2Body* body = b.body;
    if (body->GetType() != ToB2(rb->bodyType_)) body->SetType(ToB2(rb->bodyType_));
    body->SetGravityScale(rb->gravityScale_);
    body->SetFixedRotation(rb->fixedRotation_);
    body->SetLinearDamping(rb->linearDrag_);
    body->SetAngularDamping(rb->angularDrag_);
    body->SetBullet(rb->collisionDetection_ == CollisionDetectionMode2D::Continuous);
    UpdateMass(b);
  }

  bool LayerIn(unsigned mask, const ColliderState& st) const { return (mask >> st.layer) & 1u; }

  std::vector<ColliderState*> Candidates(const b2AABB& box, unsigned layerMask, bool includeTriggers) const {
    struct Query final : b2QueryCallback {
      const Impl* impl;
      std::uint64_t stamp;
      unsigned mask;
      bool triggers;
      std::vector<ColliderState*> found;
      bool ReportFixture(b2Fixture* fixture) override {
        ColliderState* st = StateOf(fixture);
        if (st->queryStamp == stamp) return true;
        st->queryStamp = stamp;
        if (!impl->LayerIn(mask, *st) || (!triggers && st->collider->IsTrigger())) return true;
        found.push_back(st);
        return true;
      }
    } query;
    query.impl = this;
    query.stamp = ++queryStamp;
    query.mask = layerMask;
    query.triggers = includeTriggers;
    world.QueryAABB(&query, box);
    return std::move(query.found);
  }

  static void SortBySerial(std::vector<ColliderState*>& list) {
    std::sort(list.begin(), list.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
  }

  std::vector<Collider*> OverlapShape(const b2Shape& shape, const b2Transform& xf, unsigned layerMask) const {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    std::vector<ColliderState*> found = Candidates(box, layerMask, owner.queriesHitTriggers_);
    SortBySerial(found);
    std::vector<Collider*> out;
    for (ColliderState* st : found) {
      for (b2Fixture* f : st->fixtures) {
        if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) {
          out.push_back(st->collider);
          break;
        }
      }
    }
    return out;
  }

  std::vector<TriggerPair>::iterator FindPair(std::uint64_t a, std::uint64_t b) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(a, b),
                               [](const TriggerPair& p, const std::pair<std::uint64_t, std::uint64_t>& key) {
                                 return std::make_pair(p.a, p.b) < key;
                               });
    return it != pairs.end() && it->a == a && it->b == b ? it : pairs.end();
  }

  bool PairCurrent(std::uint64_t a, std::uint64_t b) { return FindPair(a, b) != pairs.end(); }

  // Which colliders overlap a trigger after this step.
  std::vector<TriggerPair> ComputeOverlaps() {
    std::vector<TriggerPair> found;
    struct Query final : b2QueryCallback {
      std::vector<b2Fixture*> hits;
      bool ReportFixture(b2Fixture* fixture) override {
        hits.push_back(fixture);
        return true;
      }
    } query;
    for (const auto& owned : colliders) {
      ColliderState& st = *owned;
      if (!st.collider->IsTrigger()) continue;
      for (b2Fixture* f : st.fixtures) {
        query.hits.clear();
        world.QueryAABB(&query, f->GetAABB(0));
        for (b2Fixture* g : query.hits) {
          ColliderState* other = StateOf(g);
          if (other == &st) continue;
          if (other->collider->GetGameObject() == st.collider->GetGameObject()) continue;
          if (st.attached && other->attached == st.attached) continue;
          if (!owner.LayersCollide(st.layer, other->layer)) continue;
          if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                             g->GetBody()->GetTransform())) {
            continue;
          }
          TriggerPair pair;
          const bool stFirst = st.serial < other->serial;
          pair.a = stFirst ? st.serial : other->serial;
          pair.b = stFirst ? other->serial : st.serial;
          pair.first = stFirst ? st.collider : other->collider;
          pair.second = stFirst ? other->collider : st.collider;
          found.push_back(std::move(pair));
        }
      }
    }
    std::sort(found.begin(), found.end(),
              [](const TriggerPair& x, const TriggerPair& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const TriggerPair& x, const TriggerPair& y) { return x.a == y.a && x.b == y.b; }),
                found.end());
    return found;
  }

  PhysicsSystem& owner;
  b2World world;
  std::array<std::uint32_t, 32> layerMasks{};
  std::vector<std::unique_ptr<ColliderState>> colliders;  // in registration order
  std::vector<std::unique_ptr<BodyState>> bodies;
  std::uint64_t nextSerial = 1;
  std::uint64_t bodiesEpoch = 1;  // grows whenever a body joins or leaves
  mutable std::uint64_t queryStamp = 0;
  std::vector<TriggerPair> pairs;  // current trigger overlaps, sorted by serials
  std::vector<PendingCollision> collisions;
};

// ---- system ---------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Engine& /*engine*/) : impl_(std::make_unique<Impl>(*this)) {}

PhysicsSystem::~PhysicsSystem() = default;

Vector2 PhysicsSystem::GetGravity() const { return FromB2(impl_->world.GetGravity()); }

void PhysicsSystem::SetGravity(const Vector2& gravity) { impl_->world.SetGravity(ToB2(gravity)); }

void PhysicsSystem::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  ERR_FAIL_IF(layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31, "layers {} and {} must both be within 0..31",
              layer1, layer2);
  auto& masks = impl_->layerMasks;
  if (ignore) {
    masks[static_cast<size_t>(layer1)] &= ~(1u << layer2);
    masks[static_cast<size_t>(layer2)] &= ~(1u << layer1);
  } else {
    masks[static_cast<size_t>(layer1)] |= 1u << layer2;
    masks[static_cast<size_t>(layer2)] |= 1u << layer1;
  }
  // Contacts already touching are filtered again at the next step.
  for (auto& st : impl_->colliders) {
    for (b2Fixture* f : st->fixtures) f->Refilter();
  }
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !LayersCollide(layer1, layer2);
}

bool PhysicsSystem::LayersCollide(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (impl_->layerMasks[static_cast<size_t>(layer1)] >> layer2) & 1u;
}

int PhysicsSystem::GetColliderCount() const { return static_cast<int>(impl_->colliders.size()); }

int PhysicsSystem::GetBodyCount() const { return impl_->world.GetBodyCount(); }

Rigidbody2D* PhysicsSystem::AttachedRigidbody(const Collider* collider) {
  const ColliderState* st = collider->state_;
  return st && st->attached ? st->attached->rigidbody : nullptr;
}

void PhysicsSystem::Register(Collider* collider) {
  assert(!collider->state_ && "collider registered twice");
  auto owned = std::make_unique<ColliderState>();
  ColliderState& st = *owned;
  st.collider = collider;
  st.serial = impl_->nextSerial++;
  st.layer = collider->GetGameObject()->GetLayer();
  st.pose = ReadPose(collider->GetTransform());
  collider->state_ = &st;
  collider->RefreshWorldGeometry(st.pose);
  impl_->colliders.push_back(std::move(owned));
  impl_->Attach(st, impl_->FindAttachment(collider));
  ++geometryVersion_;
}

void PhysicsSystem::Unregister(Collider* collider, bool notifyOwnSide) {
  ColliderState* st = collider->state_;
  if (!st) return;
  GameObject* bodyObject = BodyObjectOf(collider);

  // Take the collider out first, so whatever the exits below do sees a consistent world.
  std::vector<Ref<Collider>> ended;
  auto& pairs = impl_->pairs;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->a == st->serial || it->b == st->serial) {
      if (it->entered) ended.push_back(it->a == st->serial ? it->second : it->first);
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  if (st->Body()) impl_->DestroyFixtures(*st);
  if (st->ownBody) impl_->world.DestroyBody(st->ownBody);
  if (BodyState* b = st->attached) {
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), st), b->colliders.end());
    impl_->UpdateMass(*b);
  }
  collider->state_ = nullptr;
  auto& list = impl_->colliders;
  list.erase(std::remove_if(list.begin(), list.end(), [st](const auto& p) { return p.get() == st; }), list.end());
  ++geometryVersion_;

  const Ref<Collider> self(collider);
  for (const Ref<Collider>& other : ended) {
    Collider* o = other.Get();
    if (!o) continue;
    auto bothAlive = [&self, &other] { return self && other; };
    Deliver(o, BodyObjectOf(o), bothAlive, [collider](Component& c) { c.OnTriggerExit(collider); });
    if (notifyOwnSide) Deliver(collider, bodyObject, bothAlive, [o](Component& c) { c.OnTriggerExit(o); });
  }
}

void PhysicsSystem::ColliderShapeChanged(Collider* collider) {
  ColliderState* st = collider->state_;
  if (!st) return;
  collider->RefreshWorldGeometry(st->pose);
  impl_->Rebuild(*st);
  ++geometryVersion_;
}

void PhysicsSystem::ColliderMaterialChanged(Collider* collider) {
  ColliderState* st = collider->state_;
  if (!st) return;
  for (b2Fixture* f : st->fixtures) {
    f->SetDensity(collider->GetDensity());
    f->SetFriction(collider->GetFriction());
    f->SetRestitution(collider->GetBounciness());
  }
  if (st->attached) impl_->UpdateMass(*st->attached);
}

void PhysicsSystem::ColliderTriggerChanged(Collider* collider) {
  // Every overlap ends; those that still hold begin again at the next step.
  const bool objectActive = collider->GetGameObject()->IsActiveInHierarchy();
  Unregister(collider, objectActive);
  if (collider->IsActiveAndEnabled() && !collider->state_) Register(collider);
}

void PhysicsSystem::Register(Rigidbody2D* rigidbody) {
  assert(!rigidbody->state_ && "rigidbody registered twice");
  auto owned = std::make_unique<BodyState>();
  BodyState& b = *owned;
  b.rigidbody = rigidbody;
  b.pose = ReadPose(rigidbody->GetTransform());
  b2BodyDef def;
  def.type = ToB2(rigidbody->bodyType_);
  def.position = ToB2(b.pose.position);
  def.angle = b.pose.angle * kDeg2Rad;
  def.linearVelocity = ToB2(rigidbody->velocity_);
  def.angularVelocity = rigidbody->fixedRotation_ ? 0.0f : rigidbody->angularVelocity_ * kDeg2Rad;
  def.gravityScale = rigidbody->gravityScale_;
  def.fixedRotation = rigidbody->fixedRotation_;
  def.linearDamping = rigidbody->linearDrag_;
  def.angularDamping = rigidbody->angularDrag_;
  def.bullet = rigidbody->collisionDetection_ == CollisionDetectionMode2D::Continuous;
  b.body = impl_->world.CreateBody(&def);
  rigidbody->state_ = &b;
  impl_->bodies.push_back(std::move(owned));
  ++impl_->bodiesEpoch;
  // Colliders on this object or below it that have no nearer body now move with this one.
  for (auto& st : impl_->colliders) {
    if (impl_->FindAttachment(st->collider) == &b) impl_->Attach(*st, &b);
  }
  impl_->UpdateMass(b);
}

void PhysicsSystem::Unregister(Rigidbody2D* rigidbody) {
  BodyState* b = rigidbody->state_;
  if (!b) return;
  rigidbody->velocity_ = FromB2(b->body->GetLinearVelocity());
  rigidbody->angularVelocity_ = b->body->GetAngularVelocity() * kRad2Deg;
  rigidbody->state_ = nullptr;
  ++impl_->bodiesEpoch;
  const std::vector<ColliderState*> moved = b->colliders;
  for (ColliderState* st : moved) impl_->Attach(*st, impl_->FindAttachment(st->collider));
  impl_->world.DestroyBody(b->body);
  auto& list = impl_->bodies;
  list.erase(std::remove_if(list.begin(), list.end(), [b](const auto& p) { return p.get() == b; }), list.end());
}

void PhysicsSystem::BodySettingsChanged(Rigidbody2D* rigidbody) {
  if (BodyState* b = rigidbody->state_) impl_->ApplySettings(*b);
}

Vector2 PhysicsSystem::BodyVelocity(const Rigidbody2D* rigidbody) const {
  const BodyState* b = rigidbody->state_;
  if (b->restoreVelocity) return FromB2(b->savedVelocity);
  return FromB2(b->body->GetLinearVelocity());
}

void PhysicsSystem::SetBodyVelocity(Rigidbody2D* rigidbody, const Vector2& velocity) {
  BodyState* b = rigidbody->state_;
  if (b->restoreVelocity) b->savedVelocity = ToB2(velocity);
  b->body->SetLinearVelocity(ToB2(velocity));
  if (SqrMagnitude(velocity) > 0) b->body->SetAwake(true);
}

float PhysicsSystem::BodyAngularVelocity(const Rigidbody2D* rigidbody) const {
  const BodyState* b = rigidbody->state_;
  return (b->restoreAngular ? b->savedAngular : b->body->GetAngularVelocity()) * kRad2Deg;
}

void PhysicsSystem::SetBodyAngularVelocity(Rigidbody2D* rigidbody, float degreesPerSecond) {
  BodyState* b = rigidbody->state_;
  if (rigidbody->fixedRotation_) degreesPerSecond = 0;  // Box2D would still turn a fixed body by it
  if (b->restoreAngular) b->savedAngular = degreesPerSecond * kDeg2Rad;
  b->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
  if (degreesPerSecond != 0) b->body->SetAwake(true);
}

float PhysicsSystem::BodyMass(const Rigidbody2D* rigidbody) const {
  const b2Body* body = rigidbody->state_->body;
  return body->GetType() == b2_dynamicBody ? body->GetMass() : rigidbody->mass_;
}

Vector2 PhysicsSystem::BodyPosition(const Rigidbody2D* rigidbody) const {
  return FromB2(rigidbody->state_->body->GetPosition());
}

float PhysicsSystem::BodyRotation(const Rigidbody2D* rigidbody) const {
  return rigidbody->state_->body->GetAngle() * kRad2Deg;
}

void PhysicsSystem::BodyMovePosition(Rigidbody2D* rigidbody, const Vector2& position) {
  BodyState* b = rigidbody->state_;
  if (b->body->GetType() == b2_staticBody) {
    // A static body never moves by itself: it goes there, as if its transform had been set.
    Transform* t = rigidbody->GetTransform();
    t->SetPosition({position.x, position.y, t->GetPosition().z});
    return;
  }
  b->moveQueued = true;
  b->moveTarget = position;
}

void PhysicsSystem::BodyMoveRotation(Rigidbody2D* rigidbody, float degrees) {
  BodyState* b = rigidbody->state_;
  if (b->body->GetType() == b2_staticBody) {
    rigidbody->GetTransform()->SetRotation(RotationZ(degrees));
    return;
  }
  b->rotateQueued = true;
  b->rotateTarget = degrees;
}

void PhysicsSystem::BodyAddForce(Rigidbody2D* rigidbody, const Vector2& force, bool impulse) {
  b2Body* body = rigidbody->state_->body;
  if (impulse) {
    body->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    body->ApplyForceToCenter(ToB2(force), true);
  }
}

void PhysicsSystem::SyncTransforms() {
  Impl& w = *impl_;
  for (auto& owned : w.bodies) {
    BodyState& b = *owned;
    const Pose2D now = ReadPose(b.rigidbody->GetTransform());
    if (NearPlacement(now, b.pose)) continue;
    b.pose.position = now.position;
    b.pose.angle = now.angle;
    b.body->SetTransform(ToB2(now.position), now.angle * kDeg2Rad);
    b.body->SetAwake(true);
  }
  // Index walk: attaching may not add colliders, but keep to what existed when it began.
  for (size_t i = 0; i < w.colliders.size(); ++i) {
    ColliderState& st = *w.colliders[i];
    Collider* c = st.collider;
    const int layer = c->GetGameObject()->GetLayer();
    if (layer != st.layer) {
      st.layer = layer;
      for (b2Fixture* f : st.fixtures) f->Refilter();
      ++geometryVersion_;
    }
    const Pose2D now = ReadPose(c->GetTransform());
    BodyState* wanted = w.AttachmentStillHolds(st) ? st.attached : w.FindAttachment(c);
    if (wanted != st.attached) {
      st.pose = now;
      c->RefreshWorldGeometry(now);
      w.Attach(st, wanted);
      ++geometryVersion_;
      continue;
    }
    if (now.Near(st.pose)) continue;
    const bool rescaled =
        std::fabs(now.scale.x - st.pose.scale.x) > 1e-6f || std::fabs(now.scale.y - st.pose.scale.y) > 1e-6f;
    st.pose = now;
    c->RefreshWorldGeometry(now);
    ++geometryVersion_;
    if (st.ownBody) {
      st.ownBody->SetTransform(ToB2(now.position), now.angle * kDeg2Rad);
      if (rescaled) w.Rebuild(st);
    } else {
      const Pose2D relative = Relative(now, st.attached->pose);
      if (!relative.Near(st.relative)) {
        st.relative = relative;
        w.Rebuild(st);
      }
    }
  }
}

void PhysicsSystem::FixedStep(float dt) {
  Impl& w = *impl_;
  if (dt <= 0) return;
  SyncTransforms();

  for (auto& owned : w.bodies) {
    BodyState& b = *owned;
    b2Body* body = b.body;
    // A body turned static since the move was asked for simply stays.
    if (b.moveQueued && body->GetType() != b2_staticBody) {
      b.savedVelocity = body->GetLinearVelocity();
      b.restoreVelocity = true;
      body->SetLinearVelocity(ToB2((b.moveTarget - FromB2(body->GetPosition())) / dt));
      body->SetAwake(true);
    }
    if (b.rotateQueued && body->GetType() != b2_staticBody) {
      const float turn = std::remainder(b.rotateTarget * kDeg2Rad - body->GetAngle(), 2 * kPi);
      b.savedAngular = body->GetAngularVelocity();
      b.restoreAngular = true;
      body->SetAngularVelocity(turn / dt);
      body->SetAwake(true);
    }
    b.moveQueued = false;
    b.rotateQueued = false;
  }

  w.collisions.clear();
  w.world.Step(dt, 8, 3);

  // Bodies write their poses back; colliders riding on them follow.
  for (auto& owned : w.bodies) {
    BodyState& b = *owned;
    b2Body* body = b.body;
    if (b.restoreVelocity) {
      body->SetLinearVelocity(b.savedVelocity);
      b.restoreVelocity = false;
    }
    if (b.restoreAngular) {
      body->SetAngularVelocity(b.savedAngular);
      b.restoreAngular = false;
    }
    if (body->GetType() == b2_staticBody) continue;
    const Pose2D now{FromB2(body->GetPosition()), body->GetAngle() * kRad2Deg, b.pose.scale};
    if (NearPlacement(now, b.pose)) continue;
    Transform* t = b.rigidbody->GetTransform();
    const float z = t->GetPosition().z;
    t->SetPosition({now.position.x, now.position.y, z});
    if (std::fabs(std::remainder(now.angle - b.pose.angle, 360.0f)) > 1e-6f) t->SetRotation(RotationZ(now.angle));
    const Pose2D written = ReadPose(t);
    b.pose.position = written.position;
    b.pose.angle = written.angle;
    for (ColliderState* st : b.colliders) {
      const Pose2D pose = ReadPose(st->collider->GetTransform());
      if (pose.Near(st->pose)) continue;
      st->pose = pose;
      st->collider->RefreshWorldGeometry(pose);
      ++geometryVersion_;
    }
  }

  // Work out the trigger overlaps that ended, began and continue.
  std::vector<Impl::TriggerPair> now = w.ComputeOverlaps();
  std::vector<Impl::TriggerPair> exits, enters, stays;
  {
    size_t i = 0, j = 0;
    auto key = [](const Impl::TriggerPair& p) { return std::make_pair(p.a, p.b); };
    while (i < w.pairs.size() || j < now.size()) {
      if (j == now.size() || (i < w.pairs.size() && key(w.pairs[i]) < key(now[j]))) {
        exits.push_back(w.pairs[i++]);
      } else if (i == w.pairs.size() || key(now[j]) < key(w.pairs[i])) {
        enters.push_back(now[j++]);
      } else {
        now[j].entered = true;
        stays.push_back(now[j++]);
        ++i;
      }
    }
  }
  w.pairs = std::move(now);

  for (const auto& p : exits) {
    Collider* a = p.first.Get();
    Collider* b = p.second.Get();
    if (!a || !b || !p.entered) continue;
    auto bothAlive = [&p] { return p.first && p.second; };
    Deliver(a, BodyObjectOf(a), bothAlive, [b](Component& c) { c.OnTriggerExit(b); });
    Deliver(b, BodyObjectOf(b), bothAlive, [a](Component& c) { c.OnTriggerExit(a); });
  }
  auto deliverPair = [&w](const Impl::TriggerPair& p, auto&& call) {
    auto current = w.FindPair(p.a, p.b);
    if (current == w.pairs.end()) return;
    current->entered = true;
    Collider* a = p.first.Get();
    Collider* b = p.second.Get();
    auto stillTouching = [&w, &p] { return w.PairCurrent(p.a, p.b); };
    Deliver(a, BodyObjectOf(a), stillTouching, [&](Component& c) { call(c, b); });
    Deliver(b, BodyObjectOf(b), stillTouching, [&](Component& c) { call(c, a); });
  };
  for (const auto& p : enters) deliverPair(p, [](Component& c, Collider* other) { c.OnTriggerEnter(other); });
  for (const auto& p : stays) deliverPair(p, [](Component& c, Collider* other) { c.OnTriggerStay(other); });

  std::vector<Impl::PendingCollision> hits;
  hits.swap(w.collisions);
  for (const auto& hit : hits) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? hit.a : hit.b).Get();
      Collider* other = (side == 0 ? hit.b : hit.a).Get();
      if (!self || !other || !self->IsSimulated() || !other->IsSimulated()) break;
      Collision collision;
      collision.collider = other;
      collision.gameObject = other->GetGameObject();
      collision.transform = other->GetTransform();
      collision.rigidbody = other->GetAttachedRigidbody();
      collision.otherCollider = self;
      const float flip = side == 0 ? -1.0f : 1.0f;  // Box2D's normal points from a to b
      for (ContactPoint2D point : hit.contacts) {
        point.normal *= flip;
        collision.contacts.push_back(point);
      }
      collision.relativeVelocity = side == 0 ? hit.velocityB - hit.velocityA : hit.velocityA - hit.velocityB;
      auto bothSimulated = [&hit] { return hit.a && hit.b && hit.a->IsSimulated() && hit.b->IsSimulated(); };
      Deliver(self, BodyObjectOf(self), bothSimulated, [&collision](Component& c) { c.OnCollisionEnter(collision); });
    }
  }

  afterStep.Invoke(dt);
}

// ---- queries --------------------------------------------------------------------------------

void PhysicsSystem::QueryBounds(const Rect& bounds, unsigned layerMask, bool includeTriggers,
                                std::vector<Collider*>& out) const {
  out.clear();
  b2AABB box;
  box.lowerBound = {bounds.xMin(), bounds.yMin()};
  box.upperBound = {bounds.xMax(), bounds.yMax()};
  for (ColliderState* st : impl_->Candidates(box, layerMask, includeTriggers)) {
    const Rect& r = st->collider->GetBounds();
    if (r.xMax() >= bounds.xMin() && r.xMin() <= bounds.xMax() && r.yMax() >= bounds.yMin() &&
        r.yMin() <= bounds.yMax()) {
      out.push_back(st->collider);
    }
  }
}

std::vector<RaycastHit2D> PhysicsSystem::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                                 unsigned layerMask, bool all) const {
  std::vector<RaycastHit2D> out;
  const float length = glm::length(direction);
  if (length <= 1e-9f || !(distance > 0)) return out;
  const float reach = std::min(distance, 1e6f);
  const Vector2 dir = direction / length;
  struct Cast final : b2RayCastCallback {
    const Impl* impl;
    unsigned mask;
    bool triggers;
    bool all;
    std::vector<std::pair<ColliderState*, RaycastHit2D>> hits;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      ColliderState* st = StateOf(fixture);
      if (!impl->LayerIn(mask, *st) || (!triggers && st->collider->IsTrigger())) return -1;
      RaycastHit2D hit;
      hit.collider = st->collider;
      hit.point = FromB2(point);
      hit.normal = FromB2(normal);
      hit.fraction = fraction;
      if (!all) hits.clear();
      hits.emplace_back(st, hit);
      return all ? 1.0f : fraction;
    }
  } cast;
  cast.impl = impl_.get();
  cast.mask = layerMask;
  cast.triggers = queriesHitTriggers_;
  cast.all = all;
  impl_->world.RayCast(&cast, ToB2(origin), ToB2(origin + dir * reach));
  std::sort(cast.hits.begin(), cast.hits.end(), [](const auto& x, const auto& y) {
    return x.second.fraction != y.second.fraction ? x.second.fraction < y.second.fraction
                                                  : x.first->serial < y.first->serial;
  });
  std::vector<ColliderState*> seen;
  for (auto& [st, hit] : cast.hits) {
    if (std::find(seen.begin(), seen.end(), st) != seen.end()) continue;  // a concave collider's far pieces
    seen.push_back(st);
    hit.distance = hit.fraction * reach;
    hit.fraction = distance == std::numeric_limits<float>::infinity() ? hit.fraction : hit.distance / distance;
    out.push_back(hit);
  }
  return out;
}

std::vector<Collider*> PhysicsSystem::OverlapPoint(const Vector2& point, unsigned layerMask) const {
  b2AABB box;
  box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
  box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
  std::vector<ColliderState*> found = impl_->Candidates(box, layerMask, queriesHitTriggers_);
  Impl::SortBySerial(found);
  std::vector<Collider*> out;
  for (ColliderState* st : found) {
    for (b2Fixture* f : st->fixtures) {
      if (f->TestPoint(ToB2(point))) {
        out.push_back(st->collider);
        break;
      }
    }
  }
  return out;
}

std::vector<Collider*> PhysicsSystem::OverlapCircle(const Vector2& center, float radius, unsigned layerMask) const {
  if (!(radius > 0)) return OverlapPoint(center, layerMask);
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  b2Transform identity;
  identity.SetIdentity();
  return impl_->OverlapShape(circle, identity, layerMask);
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const Vector2& center, const Vector2& size, float angle,
                                                 unsigned layerMask) const {
  if (!(size.x > 0) || !(size.y > 0)) return OverlapPoint(center, layerMask);
  b2PolygonShape box;
  box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
  b2Transform xf(ToB2(center), b2Rot(angle * kDeg2Rad));
  return impl_->OverlapShape(box, xf, layerMask);
}

}  // namespace platform
