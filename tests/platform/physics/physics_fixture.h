#pragma once
// Shared pieces of the physics tests: a fixture that builds boxes and circles in a fresh engine
// and a component that writes every contact callback it receives into a journal.

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody2d.h"
#include "support/test_support.h"

namespace physics_testing {

/// Writes "<label>:Enter:<other>", "...:Stay:...", "...:Exit:...", "...:Hit:<other>" per callback.
class ContactJournal : public platform::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;
  platform::Collision lastCollision;

  void OnTriggerEnter(platform::Collider* other) override { Note("Enter", other); }
  void OnTriggerStay(platform::Collider* other) override { Note("Stay", other); }
  void OnTriggerExit(platform::Collider* other) override { Note("Exit", other); }
  void OnCollisionEnter(const platform::Collision& collision) override {
    lastCollision = collision;
    Note("Hit", collision.collider);
  }

 private:
  void Note(const char* what, platform::Collider* other) {
    if (journal) journal->push_back(label + ":" + what + ":" + other->GetGameObject()->GetName());
  }
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  platform::PhysicsSystem& physics() { return engine().GetSystem<platform::PhysicsSystem>(); }

  /// A box collider object at `position`; a trigger when asked.
  platform::GameObject* Box(const std::string& name, platform::Vector2 position, platform::Vector2 size = {1, 1},
                            bool trigger = false, int layer = 0) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition({position.x, position.y, 0});
    auto* box = go->AddComponent<platform::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }

  platform::GameObject* Circle(const std::string& name, platform::Vector2 position, float radius,
                               bool trigger = false) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->GetTransform()->SetPosition({position.x, position.y, 0});
    auto* circle = go->AddComponent<platform::CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(trigger);
    return go;
  }

  /// Adds a journal to `go` that writes into this test's `journal`.
  ContactJournal* Listen(platform::GameObject* go) {
    auto* j = go->AddComponent<ContactJournal>();
    j->journal = &journal;
    j->label = go->GetName();
    return j;
  }

  /// The name of the object whose collider holds `point`, or "none".
  std::string NameOfAt(platform::Vector2 point) {
    platform::Collider* c = platform::Physics2D::OverlapPoint(point, platform::Physics2D::kAllLayers);
    return c ? c->GetGameObject()->GetName() : "none";
  }

  /// Runs exactly one fixed step (one 0.02 s frame).
  void FixedStep() { engine().Step(0.02f); }

  std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }

  std::vector<std::string> journal;
};

}  // namespace physics_testing
