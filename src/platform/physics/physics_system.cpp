/*
 * Builds and runs the Box2D world behind colliders and rigidbodies. Registering one makes a heap
 * record that its state_ points to; a collider's fixtures then hang on the nearest registered
 * Rigidbody2D up its ancestry, or on a static body of its own, and Attach moves them when that
 * answer changes. FixedStep carries the data round: transforms in, queued moves, the Box2D step,
 * poses out, then callbacks. The calls that read or drive a body use state_ without a test, so the
 * rigidbody must be registered.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/geometry2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

using namespace detail;

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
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
    // Lengths are compared squared; with the stock slop of 0.005 the limit is 0.0025, so corners
    // 0.002 apart fail. The modulo pairs the last corner with the first.
    if (SqrMagnitude(hull[i] - hull[(i + 1) % hull.size()]) <= weld * weld) return false;
  }
  return geometry2d::SignedArea2(hull) > 4 * b2_epsilon;
}

}  // namespace

// ---- the world ------------------------------------------------------------------------------

PhysicsSystem::Impl::Impl(PhysicsSystem& o) : owner(o), world(b2Vec2(0, 0)) {
  layerMasks.fill(0xFFFFFFFFu);
  world.SetContactListener(this);
  world.SetContactFilter(this);
}

PhysicsSystem::Impl::~Impl() {
  // The engine ends every component before its systems, so this only guards against misuse.
  for (auto& st : colliders) st->collider->state_ = nullptr;
  for (auto& b : bodies) b->rigidbody->state_ = nullptr;
}

// Solid contacts only: triggers are worked out by the overlap pass after the step.
bool PhysicsSystem::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  if (fa->IsSensor() || fb->IsSensor()) return false;
  const ColliderState* a = StateOf(fa);
  const ColliderState* b = StateOf(fb);
  if (a->collider->GetGameObject() == b->collider->GetGameObject()) return false;
  return owner.LayersCollide(a->layer, b->layer);
}

// Climbs from the collider's own object to the root and stops at the first body with a state_. An
// unregistered Rigidbody2D is passed over, so one farther up can take its place.
BodyState* PhysicsSystem::Impl::FindAttachment(const Collider* c) const {
  for (const Transform* t = c->GetTransform(); t; t = t->GetParent()) {
    if (Rigidbody2D* rb = t->GetGameObject()->GetComponent<Rigidbody2D>(); rb && rb->state_) return rb->state_;
  }
  return nullptr;
}

// True when neither the collider's ancestors nor the bodies have changed since its body was
// looked up; otherwise records the new state and returns false.
bool PhysicsSystem::Impl::AttachmentStillHolds(ColliderState& st) const {
  bool same = st.bodiesEpoch == bodiesEpoch;
  size_t depth = 0;
  for (const Transform* t = st.collider->GetTransform(); t; t = t->GetParent(), ++depth) {
    same = same && depth < st.ancestry.size() && st.ancestry[depth] == t;
  }
  // Catches a chain that got shorter: with three recorded ancestors and only the first left, the
  // loop finds no mismatch, yet depth is 1, not 3.
  same = same && depth == st.ancestry.size();
  if (same) return true;
  st.ancestry.clear();
  for (const Transform* t = st.collider->GetTransform(); t; t = t->GetParent()) st.ancestry.push_back(t);
  // Once this is recorded the next call returns true, so a caller that gets false has to look the
  // body up now.
  st.bodiesEpoch = bodiesEpoch;
  return false;
}

void PhysicsSystem::Impl::DestroyFixtures(ColliderState& st) {
  // Body() must still name the body that holds these fixtures, so this runs before attached or
  // ownBody changes.
  b2Body* body = st.Body();
  for (b2Fixture* f : st.fixtures) body->DestroyFixture(f);
  st.fixtures.clear();
}

void PhysicsSystem::Impl::CreateFixtures(ColliderState& st) {
  Collider* c = st.collider;
  b2Body* body = st.Body();
  // Shapes in the body's frame: a static collider's own body sits at its object's pose.
  const Pose2D local = st.attached ? Pose2D{st.relative.position, st.relative.angle, {1, 1}} : Pose2D{};
  std::vector<ColliderShape> shapes;
  // The scale goes into the shapes here, so the local pose above has a scale of one; otherwise it
  // would count twice.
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
    // StateOf reads this pointer back. It holds while the record lives, because the collider list
    // stores unique_ptrs and growing it does not move the records.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&st);
    // Both shapes are declared outside the branches because def.shape points at one of them until
    // CreateFixture clones it.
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

// Box2D recomputes mass from densities when fixtures come or go, which would wipe out a mass set
// by hand, so this has to follow such changes. Auto mass with no fixtures has nothing to weigh and
// falls back to mass_.
void PhysicsSystem::Impl::UpdateMass(BodyState& b) {
  b2Body* body = b.body;
  if (body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  const Rigidbody2D* rb = b.rigidbody;
  if (rb->GetUseAutoMass() && body->GetFixtureList()) return;
  b2MassData md;
  body->GetMassData(&md);
  const float target = rb->mass_;
  if (md.mass > 0 && body->GetFixtureList()) {
    // Inertia grows in step with mass: shapes weighing 2 with an inertia of 0.5 and a target of 6
    // give 1.5. The centre stays where the shapes put it.
    md.I *= target / md.mass;
  } else {
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = target;
  body->SetMassData(&md);
}

// Moves a collider's shapes onto `target`'s body, or onto a static body of its own.
void PhysicsSystem::Impl::Attach(ColliderState& st, BodyState* target) {
  BodyState* previous = st.attached;
  // Fixtures go first, while attached and ownBody still lead to their body; destroying the own
  // body before them would leave dangling pointers in the list.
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
  // The body left behind needs its mass worked out again, so it must still be alive here.
  // Re-attaching to the same body updates it once, below.
  if (previous && previous != target) UpdateMass(*previous);
  if (target) UpdateMass(*target);
}

void PhysicsSystem::Impl::Rebuild(ColliderState& st) {
  DestroyFixtures(st);
  CreateFixtures(st);
  if (st.attached) UpdateMass(*st.attached);
}

void PhysicsSystem::Impl::ApplySettings(BodyState& b) {
  const Rigidbody2D* rb = b.rigidbody;
  b2Body* body = b.body;
  if (body->GetType() != ToB2(rb->bodyType_)) body->SetType(ToB2(rb->bodyType_));
  body->SetGravityScale(rb->gravityScale_);
  body->SetFixedRotation(rb->fixedRotation_);
  body->SetLinearDamping(rb->linearDrag_);
  body->SetAngularDamping(rb->angularDrag_);
  body->SetBullet(rb->collisionDetection_ == CollisionDetectionMode2D::Continuous);
  // Last, because SetType and SetFixedRotation recompute mass from densities and would undo a
  // mass_ set by hand.
  UpdateMass(b);
}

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
    // Both rows change so the matrix stays symmetric and LayersCollide can read just one: for
    // layers 3 and 5, row 3 loses bit 5 and row 5 loses bit 3.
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
  // Without this test a bad layer would count as ignored, since LayersCollide returns false for
  // it; as it is, layer 32 is neither ignored nor colliding.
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
  // Read before Attach, which derives the relative pose and the scale of the shapes from it.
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
      // An overlap whose enter was not delivered ends silently. Otherwise the other side is kept:
      // when serial 7 leaves, the pair (3, 7) yields first.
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
  // Frees the record, so st must not be used below; delivery works from the collider and the
  // locals gathered above.
  list.erase(std::remove_if(list.begin(), list.end(), [st](const auto& p) { return p.get() == st; }), list.end());
  ++geometryVersion_;

  impl_->DeliverEndedOverlaps(collider, bodyObject, ended, notifyOwnSide);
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
  // The fixtures are kept, so contacts survive. A new density does not reach the body's mass until
  // UpdateMass resets it.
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
  // The exits may have disabled the collider or registered it already, so both are tested;
  // registering twice would trip the assert.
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
  // Velocities come from the rigidbody's own fields, where Unregister saves them, so a body taken
  // out and put back keeps its motion.
  def.linearVelocity = ToB2(rigidbody->velocity_);
  def.angularVelocity = rigidbody->fixedRotation_ ? 0.0f : rigidbody->angularVelocity_ * kDeg2Rad;
  def.gravityScale = rigidbody->gravityScale_;
  def.fixedRotation = rigidbody->fixedRotation_;
  def.linearDamping = rigidbody->linearDrag_;
  def.angularDamping = rigidbody->angularDrag_;
  def.bullet = rigidbody->collisionDetection_ == CollisionDetectionMode2D::Continuous;
  b.body = impl_->world.CreateBody(&def);
  // Must precede the loop below, because FindAttachment recognises a body by its state_.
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
  // Cleared before the lookups below, so they pass over this body and find the next one up, or
  // none.
  rigidbody->state_ = nullptr;
  ++impl_->bodiesEpoch;
  // A copy, because Attach erases from b->colliders while the loop runs.
  const std::vector<ColliderState*> moved = b->colliders;
  for (ColliderState* st : moved) impl_->Attach(*st, impl_->FindAttachment(st->collider));
  // Only after the moves: Attach still destroys fixtures on this body and updates its mass.
  impl_->world.DestroyBody(b->body);
  auto& list = impl_->bodies;
  list.erase(std::remove_if(list.begin(), list.end(), [b](const auto& p) { return p.get() == b; }), list.end());
}

void PhysicsSystem::BodySettingsChanged(Rigidbody2D* rigidbody) {
  if (BodyState* b = rigidbody->state_) impl_->ApplySettings(*b);
}

Vector2 PhysicsSystem::BodyVelocity(const Rigidbody2D* rigidbody) const {
  const BodyState* b = rigidbody->state_;
  // While a queued move drives the body, its real velocity is the one that carries it to the
  // target; callers get the saved one instead.
  if (b->restoreVelocity) return FromB2(b->savedVelocity);
  return FromB2(b->body->GetLinearVelocity());
}

void PhysicsSystem::SetBodyVelocity(Rigidbody2D* rigidbody, const Vector2& velocity) {
  BodyState* b = rigidbody->state_;
  // Saved as well, or the restore after a queued move would bring back the old velocity.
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
  // Box2D gives static and kinematic bodies a mass of 0, so the configured value is returned for
  // them.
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
  // Waits for the next FixedStep to turn it into a velocity; a second call before then replaces
  // the target.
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

// An impulse changes velocity at once, a force over the next step: on a mass of 2, an impulse of 6
// adds 3 units per second, a force of 6 for 0.02 seconds adds 0.06. Box2D ignores both on bodies
// that are not dynamic.
void PhysicsSystem::BodyAddForce(Rigidbody2D* rigidbody, const Vector2& force, bool impulse) {
  b2Body* body = rigidbody->state_->body;
  if (impulse) {
    body->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    body->ApplyForceToCenter(ToB2(force), true);
  }
}

void PhysicsSystem::FixedStep(float dt) {
  Impl& w = *impl_;
  // A step without length does nothing at all: no sync, no callbacks, no afterStep.
  if (dt <= 0) return;
  SyncTransforms();
  w.ApplyQueuedMoves(dt);
  // Emptied before the step, so DeliverCollisions does not repeat contacts of the last one.
  w.collisions.clear();
  w.world.Step(dt, 8, 3);
  // Poses go out before the callbacks, so components read where things are now.
  w.WriteBackPoses();
  w.DeliverTriggerChanges(w.UpdateTriggerPairs());
  w.DeliverCollisions();
  afterStep.Invoke(dt);
}

}  // namespace platform
