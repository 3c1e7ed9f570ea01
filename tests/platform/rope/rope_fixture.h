#pragma once
// Shared pieces of the rope tests: a room with an anchor, a hand on a rope and obstacles, a
// driver that moves the hand at a given speed in fixed steps, and a check, after every step,
// that no stretch of the rope runs through a solid.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_system.h"
#include "platform/rope/rope.h"
#include "platform/rope/rope_piece.h"
#include "support/test_support.h"

namespace rope_testing {

using platform::Vector2;

/// Pieces a straight stretch needs at 0.25 units a piece.
inline int PiecesAlong(Vector2 a, Vector2 b) {
  const float length = glm::length(b - a);
  return length <= 1e-5f ? 0 : static_cast<int>(std::ceil(length / 0.25f - 1e-4f));
}

class RopeTest : public testing_support::EngineTest {
 protected:
  platform::GameObject* AddBox(const std::string& name, Vector2 center, Vector2 size, int layer = 0) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition({center.x, center.y, 0});
    go->AddComponent<platform::BoxCollider2D>()->SetSize(size);
    return go;
  }

  platform::GameObject* AddCircle(const std::string& name, Vector2 center, float radius) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->GetTransform()->SetPosition({center.x, center.y, 0});
    go->AddComponent<platform::CircleCollider2D>()->SetRadius(radius);
    return go;
  }

  /// An anchor object carrying the rope, and a hand object at the rope's back end. The rope
  /// takes its first shape at the next step.
  void MakeRope(Vector2 anchorAt = {0, -4}, Vector2 handAt = {0, -3.5f}) {
    anchor = platform::GameObject::Create("Anchor");
    anchor->GetTransform()->SetPosition({anchorAt.x, anchorAt.y, 0});
    hand = platform::GameObject::Create("Hand");
    hand->GetTransform()->SetPosition({handAt.x, handAt.y, 0});
    rope = anchor->AddComponent<platform::Rope>();
    rope->back = hand->GetTransform();
  }

  Vector2 HandAt() const {
    const platform::Vector3 p = hand->GetTransform()->GetPosition();
    return {p.x, p.y};
  }

  /// Moves the hand to `to` at `speed` units per second (0: in a single step), one fixed step
  /// per frame, checking the rope after each step.
  void MoveHand(Vector2 to, float speed = 15) {
    const float stepLength = speed * 0.02f;
    for (int guard = 0; guard < 10000; ++guard) {
      const Vector2 at = HandAt();
      const Vector2 next = speed <= 0 ? to : platform::MoveTowards(at, to, stepLength);
      hand->GetTransform()->SetPosition({next.x, next.y, 0});
      engine().Step(0.02f);
      ExpectClearOfSolids();
      if (platform::Approximately(next, to)) return;
    }
    FAIL() << "the hand never arrived";
  }

  /// Every stretch of the rope, sampled each 0.01 units, lies outside every solid.
  void ExpectClearOfSolids() {
    const std::vector<Vector2>& pts = rope->GetPoints();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const float length = glm::length(pts[i + 1] - pts[i]);
      const int samples = static_cast<int>(length / 0.01f);
      for (int k = 1; k < samples; ++k) {
        const Vector2 p = pts[i] + (pts[i + 1] - pts[i]) * (static_cast<float>(k) / static_cast<float>(samples));
        platform::Collider* c = platform::Physics2D::OverlapPoint(p, platform::Physics2D::kAllLayers);
        if (c && !c->IsTrigger() && !c->GetTransform()->IsChildOf(hand->GetTransform())) {
          ADD_FAILURE() << "the rope runs through '" << c->GetGameObject()->GetName() << "' at (" << p.x << ", " << p.y
                        << ") on segment " << i;
          return;
        }
      }
    }
  }

  /// Pieces the rope should have for its points, at 0.25 a piece.
  int PiecesFor(const std::vector<Vector2>& points) const {
    int n = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) n += PiecesAlong(points[i], points[i + 1]);
    return n;
  }

  platform::GameObject* anchor = nullptr;
  platform::GameObject* hand = nullptr;
  platform::Rope* rope = nullptr;
};

}  // namespace rope_testing
