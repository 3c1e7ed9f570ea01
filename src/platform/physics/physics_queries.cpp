/*
 * Runs ray casts, overlap tests and bounds queries against the Box2D world. Overlap tests have two
 * stages: Candidates collects colliders whose broad-phase boxes meet the search box and filters
 * them by layer and trigger flag, then an exact test on the fixtures decides. Box2D reports
 * fixtures while callers want colliders, so each path reduces several fixtures of one collider to
 * one result. Transforms are not synced here; Physics2D does that before it calls.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace platform {

using namespace detail;

// Results come in broad-phase order, so callers that need a stable order sort them by serial.
std::vector<ColliderState*> PhysicsSystem::Impl::Candidates(const b2AABB& box, unsigned layerMask,
                                                            bool includeTriggers) const {
  struct Query final : b2QueryCallback {
    const Impl* impl;
    std::uint64_t stamp;
    unsigned mask;
    bool triggers;
    std::vector<ColliderState*> found;
    bool ReportFixture(b2Fixture* fixture) override {
      ColliderState* st = StateOf(fixture);
      // A collider may have several fixtures. The stamp, new for each query, marks it as seen
      // without a separate set; it is written before the filters, so a rejected collider is not
      // tested twice.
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

void PhysicsSystem::Impl::SortBySerial(std::vector<ColliderState*>& list) {
  std::sort(list.begin(), list.end(),
            [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
}

std::vector<Collider*> PhysicsSystem::Impl::OverlapShape(const b2Shape& shape, const b2Transform& xf,
                                                         unsigned layerMask) const {
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  std::vector<ColliderState*> found = Candidates(box, layerMask, owner.queriesHitTriggers_);
  SortBySerial(found);
  std::vector<Collider*> out;
  for (ColliderState* st : found) {
    for (b2Fixture* f : st->fixtures) {
      // Index 0 is the only child of a circle or polygon shape. One overlapping fixture is enough,
      // hence the break.
      if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) {
        out.push_back(st->collider);
        break;
      }
    }
  }
  return out;
}

void PhysicsSystem::QueryBounds(const Rect& bounds, unsigned layerMask, bool includeTriggers,
                                std::vector<Collider*>& out) const {
  out.clear();
  b2AABB box;
  box.lowerBound = {bounds.xMin(), bounds.yMin()};
  box.upperBound = {bounds.xMax(), bounds.yMax()};
  for (ColliderState* st : impl_->Candidates(box, layerMask, includeTriggers)) {
    // The broad phase stores enlarged boxes, so a candidate may lie outside the search area; the
    // collider's own bounds settle it. Boxes that only touch are kept.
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
  // The negated comparison turns down a NaN distance as well.
  if (length <= 1e-9f || !(distance > 0)) return out;
  // An infinite distance has no end point to cast to, so the ray is cut at 1e6 units.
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
      // Returning -1 makes Box2D go on as if this fixture were not there.
      if (!impl->LayerIn(mask, *st) || (!triggers && st->collider->IsTrigger())) return -1;
      RaycastHit2D hit;
      hit.collider = st->collider;
      hit.point = FromB2(point);
      hit.normal = FromB2(normal);
      hit.fraction = fraction;
      if (!all) hits.clear();
      hits.emplace_back(st, hit);
      // Returning the fraction shortens the ray to this hit, so a later report is no farther away
      // and may replace it. Returning 1 keeps the full length, so fixtures behind this one are
      // reported too.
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
    // Box2D's fraction is a share of reach. With distance 2e6 and reach 1e6, a hit at 0.5 lies 5e5
    // units away and becomes 0.25; with an infinite distance the share of reach is kept.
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
  // A circle without a positive radius, NaN included, is treated as its center point.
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
  // SetAsBox takes half sizes: a 4 by 2 box passes 2 and 1.
  box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
  b2Transform xf(ToB2(center), b2Rot(angle * kDeg2Rad));
  return impl_->OverlapShape(box, xf, layerMask);
}

}  // namespace platform
