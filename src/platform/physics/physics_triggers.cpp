/*
 * Finds the trigger overlaps of a step and sorts them into ended, begun and continuing.
 * ComputeOverlaps tests the triggers' fixtures against the world and returns a list sorted by
 * serials without duplicates; UpdateTriggerPairs merges it with the previous list in one pass and
 * keeps it as the new one.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <box2d/box2d.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace platform {

using namespace detail;

// Needs a < b, as pairs are stored that way round. lower_bound stops at the first pair not below
// the key, which may be a different one, hence the equality test.
auto PhysicsSystem::Impl::FindPair(std::uint64_t a, std::uint64_t b) -> std::vector<TriggerPair>::iterator {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(a, b),
                             [](const TriggerPair& p, const std::pair<std::uint64_t, std::uint64_t>& key) {
                               return std::make_pair(p.a, p.b) < key;
                             });
  return it != pairs.end() && it->a == a && it->b == b ? it : pairs.end();
}

// Which colliders overlap a trigger after this step.
auto PhysicsSystem::Impl::ComputeOverlaps() -> std::vector<TriggerPair> {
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
      // Bounding boxes only pick candidates; b2TestOverlap below decides on the real shapes.
      world.QueryAABB(&query, f->GetAABB(0));
      for (b2Fixture* g : query.hits) {
        ColliderState* other = StateOf(g);
        if (other == &st) continue;
        if (other->collider->GetGameObject() == st.collider->GetGameObject()) continue;
        // Two colliders without a rigidbody both have null here, so the first test keeps them from
        // counting as one body.
        if (st.attached && other->attached == st.attached) continue;
        if (!owner.LayersCollide(st.layer, other->layer)) continue;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                           g->GetBody()->GetTransform())) {
          continue;
        }
        TriggerPair pair;
        // Two triggers that find each other get the same key: 7 meeting 3 and 3 meeting 7 both
        // make (3, 7), which unique then folds into one.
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

auto PhysicsSystem::Impl::UpdateTriggerPairs() -> TriggerChanges {
  // Work out the trigger overlaps that ended, began and continue.
  std::vector<TriggerPair> now = ComputeOverlaps();
  TriggerChanges changes;
  auto& [exits, enters, stays] = changes;
  {
    size_t i = 0, j = 0;
    auto key = [](const TriggerPair& p) { return std::make_pair(p.a, p.b); };
    // With (1,2) and (1,5) before and (1,5) and (3,4) now, the merge gives exit (1,2), stay (1,5)
    // and enter (3,4). It relies on both lists being sorted.
    while (i < pairs.size() || j < now.size()) {
      if (j == now.size() || (i < pairs.size() && key(pairs[i]) < key(now[j]))) {
        exits.push_back(pairs[i++]);
      } else if (i == pairs.size() || key(now[j]) < key(pairs[i])) {
        enters.push_back(now[j++]);
      } else {
        now[j].entered = true;
        stays.push_back(now[j++]);
        ++i;
      }
    }
  }
  // Replaced before the step's callbacks run, so PairCurrent and Unregister work on this step's
  // overlaps.
  pairs = std::move(now);
  return changes;
}

}  // namespace platform
