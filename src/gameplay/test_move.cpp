/*
 * Drags a rigid body with the pointer. Update tests a press against this object's colliders and
 * turns the held button into drag and release calls, while FixedUpdate applies the latest pointer
 * step as velocity. The two sides share force and stop: a drag writes force and clears stop, and a
 * release sets stop and zeroes the body's motion once.
 */
#include "gameplay/test_move.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"

namespace game {

using namespace platform;

void TestMove::Update() {
  // The object's own collider decides whether a press is on it.
  if (Input::GetMouseButtonDown(0)) {
    Camera* camera = Camera::GetMain();
    if (camera) {
      const Vector3 world = camera->ScreenToWorldPoint(Input::GetMousePosition());
      for (Collider* c : GetGameObject()->GetComponents<Collider>()) {
        if (c->IsActiveAndEnabled() && c->OverlapPoint({world.x, world.y})) {
          pressed_ = true;
          OnMouseDown();
          // One hit is enough; without the break, overlapping colliders on the object would each
          // start the press.
          break;
        }
      }
    }
  }
  if (!pressed_) return;
  if (Input::GetMouseButton(0)) {
    OnMouseDrag();
  } else {
    pressed_ = false;
    OnMouseUp();
  }
}

void TestMove::OnMouseDown() {
  Camera* camera = Camera::GetMain();
  objectScreenPoint = camera ? camera->WorldToScreenPoint(GetTransform()->GetPosition()) : Vector3(0);
  const Vector3 pointer = Input::GetMousePosition();
  // Starting from the press point makes the first drag step zero instead of a jump from an older
  // position.
  mousePreviousLocation = {pointer.x, pointer.y, objectScreenPoint.z};
}

void TestMove::OnMouseDrag() {
  stop = false;
  const Vector3 pointer = Input::GetMousePosition();
  mouseCurLocation = {pointer.x, pointer.y, objectScreenPoint.z};
  force = mouseCurLocation - mousePreviousLocation;
  mousePreviousLocation = mouseCurLocation;
}

void TestMove::OnMouseUp() {
  stop = true;
  if (rb) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
}

void TestMove::FixedUpdate() {
  // The pixel step is used directly as velocity: 3 pixels right and 4 up give (3, 4).
  if (!stop && rb) rb->SetVelocity({force.x, force.y});
}

void TestMove::Reflect(TypeBuilder<TestMove>& t) {
  t.Field("rb", &TestMove::rb).Field("topSpeed", &TestMove::topSpeed);
}

}  // namespace game
