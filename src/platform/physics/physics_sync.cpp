/*
 * Carries poses both ways between transforms and Box2D bodies. SyncTransforms takes moved
 * transforms into the physics world. ApplyQueuedMoves turns requested moves into velocities for
 * one step, and WriteBackPoses, run after that step, restores the old velocities and copies the
 * results to the transforms. Bodies and colliders keep the last pose seen, so only real changes
 * are passed on. geometryVersion_ goes up when a collider's pose, layer or attachment changes.
 */
#include "platform/physics/physics_system.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

using namespace detail;

void PhysicsSystem::SyncTransforms() {
  Impl& w = *impl_;
  // Bodies go first, because an attached collider's relative pose is worked out from the pose
  // stored in its body.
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
      // When body and collider have moved together the relative pose is the same and the fixtures
      // can stay; a collider moved on its own needs a rebuild.
      const Pose2D relative = Relative(now, st.attached->pose);
      if (!relative.Near(st.relative)) {
        st.relative = relative;
        w.Rebuild(st);
      }
    }
  }
}

void PhysicsSystem::Impl::ApplyQueuedMoves(float dt) {
  for (auto& owned : bodies) {
    BodyState& b = *owned;
    b2Body* body = b.body;
    // A body turned static since the move was asked for simply stays.
    if (b.moveQueued && body->GetType() != b2_staticBody) {
      b.savedVelocity = body->GetLinearVelocity();
      b.restoreVelocity = true;
      // The speed that covers the distance in one step: from x = 1 to x = 2 with dt = 0.02 it is
      // 50 units per second. dt must not be zero.
      body->SetLinearVelocity(ToB2((b.moveTarget - FromB2(body->GetPosition())) / dt));
      body->SetAwake(true);
    }
    if (b.rotateQueued && body->GetType() != b2_staticBody) {
      // The remainder picks the shorter way round: from 10 to 350 degrees the turn is -20, not
      // 340.
      const float turn = std::remainder(b.rotateTarget * kDeg2Rad - body->GetAngle(), 2 * kPi);
      b.savedAngular = body->GetAngularVelocity();
      b.restoreAngular = true;
      body->SetAngularVelocity(turn / dt);
      body->SetAwake(true);
    }
    // Cleared for a static body too, so a skipped request does not fire later if the body becomes
    // movable.
    b.moveQueued = false;
    b.rotateQueued = false;
  }
}

void PhysicsSystem::Impl::WriteBackPoses() {
  // Bodies write their poses back; colliders riding on them follow.
  for (auto& owned : bodies) {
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
    // A body that only slid keeps its transform's rotation untouched.
    if (std::fabs(std::remainder(now.angle - b.pose.angle, 360.0f)) > 1e-6f) t->SetRotation(RotationZ(now.angle));
    // Read back from the transform, so that rounding on the way through it is not taken for a move
    // by the next SyncTransforms.
    const Pose2D written = ReadPose(t);
    b.pose.position = written.position;
    b.pose.angle = written.angle;
    for (ColliderState* st : b.colliders) {
      const Pose2D pose = ReadPose(st->collider->GetTransform());
      if (pose.Near(st->pose)) continue;
      st->pose = pose;
      st->collider->RefreshWorldGeometry(pose);
      ++owner.geometryVersion_;
    }
  }
}

}  // namespace platform
