// Steering by touch: the floating joystick's press (sound, jump under the finger), drag and
// release; the alternative steering operations of MoveOnDirectionByTouch; and TestMove, which
// holds a body at the last drag movement until it is let go.
#include <gtest/gtest.h>

#include <string>

#include "audio/music_controller.h"
#include "data/data_controller.h"
#include "game_fixture.h"
#include "gameplay/fixed_joystick.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/move_on_direction_by_touch.h"
#include "gameplay/test_move.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

using namespace platform;
using game::FixedJoystick;
using game::MoveOnDirectionByTouch;
using game::TestMove;

namespace {

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

class TouchSteeringTest : public GameTest {
 protected:
  void SetUp() override { LoadLevel(0); }
  FixedJoystick& joystick() { return *FixedJoystick::Get(); }
  Vector2 HandAt() { return Vector2(hand().GetTransform()->GetPosition()); }
  int DragSounds() {
    int n = 0;
    for (const auto* voice : audio().GetAudible()) n += voice->clip == game::MusicController::Get()->soundDrag ? 1 : 0;
    return n;
  }
  /// An object of the level at `at`, carrying `T`.
  template <class T>
  T* Make(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name, level().GetTransform());
    go->GetTransform()->SetPosition(at);
    return go->AddComponent<T>();
  }
};

// A press plays the drag sound and brings the joystick under the finger without moving the
// hand; a drag of (2, 1) world units is the direction, over a tenth of the ring's width, and
// the knob follows it to the ring's edge; a release puts the joystick back at rest with a
// centred knob.
TEST_F(TouchSteeringTest, TheJoystickPressesWithASoundDragsAndGoesBackOnRelease) {
  const Vector2 rest(joystick().rect->GetPosition());
  const Vector2 hand0 = HandAt();
  const Vector2 finger = hand0 + Vector2(1.0f, 2.0f);
  EXPECT_EQ(DragSounds(), 0);
  PressAt(finger);
  EXPECT_TRUE(joystick().isDownMouse);
  EXPECT_EQ(DragSounds(), 1);
  ExpectNear(Vector2(joystick().GetTransform()->GetPosition()), finger, 1e-3f, "under the finger");
  ExpectNear(joystick().distanceHand, hand0, 1e-4f, "the hand at the press");
  ExpectNear(joystick().direction, {0, 0}, 1e-3f, "no offset yet");
  ExpectNear(joystick().inputVector, {0, 0}, 1e-4f, "no input yet");
  Step(5);
  ExpectNear(HandAt(), hand0, 1e-3f, "the hand stays");

  MoveTo(finger + Vector2(2, 1));
  const float width = joystick().BackgroundWidth();
  ASSERT_EQ(width, 220);
  ExpectNear(joystick().direction, {2, 1}, 1e-3f, "direction in world units");
  ExpectNear(joystick().inputVector, Vector2(2, 1) / (width / 10), 1e-4f, "input");
  // The knob shows the finger's offset, stopped with its rim on the ring's edge.
  const Vector2 knob = joystick().handle->GetAnchoredPosition();
  const float reach = 0.5f * (width - joystick().handle->GetSizeDelta().x);
  ExpectNear(Normalized(knob), Normalized(Vector2(2, 1)), 1e-3f, "knob towards the finger");
  EXPECT_NEAR(glm::length(knob), reach, 1e-2f) << "a two-unit drag reaches the ring's edge";
  EXPECT_EQ(DragSounds(), 1);  // dragging makes no sound

  Release();
  EXPECT_FALSE(joystick().isDownMouse);
  ExpectNear(Vector2(joystick().GetTransform()->GetPosition()), rest, 1e-3f, "back at rest");
  EXPECT_EQ(joystick().inputVector, Vector2(0, 0));
  EXPECT_EQ(joystick().handle->GetAnchoredPosition(), Vector2(0, 0));
  // The hand stops where it got to: the released joystick no longer steers it.
  const Vector2 stopped = HandAt();
  Step(20);
  ExpectNear(HandAt(), stopped, 1e-3f, "the hand stops");

  const int before = DragSounds();
  PressAt(HandAt());  // every press sounds
  EXPECT_EQ(DragSounds(), before + 1);
}

TEST_F(TouchSteeringTest, WithSoundOffThePressIsSilent) {
  game::DataController::Get()->saveData.offsound = true;
  game::MusicController::Get()->ChangeSettingSound();
  PressAt(HandAt());
  EXPECT_TRUE(joystick().isDownMouse);
  EXPECT_EQ(DragSounds(), 0);
}

TEST(HeuristicDistanceTest, AddsTheDistancesAlongEachAxis) {
  const struct {
    Vector2 a, b;
    float expected;
  } cases[] = {
      {{0, 0}, {3, 4}, 7},  {{3, 4}, {0, 0}, 7}, {{-1, 2}, {2, -2}, 7}, {{1.5f, 1.5f}, {1.5f, 1.5f}, 0},
      {{0, 0}, {-2, 0}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(MoveOnDirectionByTouch::HeuristicDistanceVector2(c.a, c.b), c.expected)
        << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
  }
}

// The joystick step on its own object: toward the press position of the hand plus the finger's
// offset, at most 15 units a second, with z put to 0; nothing while the joystick is centred.
TEST_F(TouchSteeringTest, MoveHandFollowsTheJoystickAtFifteenUnitsASecond) {
  auto* mover = Make<MoveOnDirectionByTouch>("Mover", {2, 3, 4});
  Step();
  ASSERT_EQ(mover->joystick.Get(), &joystick());
  ASSERT_EQ(mover->camera.Get(), Camera::GetMain());
  mover->MoveHand(0.02f);
  EXPECT_EQ(mover->GetTransform()->GetPosition(), Vector3(2, 3, 4));  // centred joystick: still

  const Vector2 hand0 = HandAt();
  PressAt(hand0);
  MoveTo(hand0 + Vector2(-1, 2));
  const Vector3 target(hand0 + Vector2(-1, 2), 0);
  mover->GetTransform()->SetPosition({2, 3, 4});
  mover->MoveHand(0.02f);
  EXPECT_NEAR(mover->posEnd.x, target.x, 1e-3f);
  EXPECT_NEAR(mover->posEnd.y, target.y, 1e-3f);
  const Vector3 stepped = mover->GetTransform()->GetPosition();
  EXPECT_EQ(stepped.z, 0);
  const Vector3 expected = MoveTowards(Vector3(2, 3, 4), mover->posEnd, 0.3f);
  EXPECT_NEAR(stepped.x, expected.x, 1e-4f);
  EXPECT_NEAR(stepped.y, expected.y, 1e-4f);
  for (int i = 0; i < 200; ++i) mover->MoveHand(0.02f);
  EXPECT_NEAR(glm::length(mover->GetTransform()->GetPosition() - mover->posEnd), 0, 1e-4f);
}

// Moving by the touch's movement: one step of `speed` × frame time along the frame's movement,
// only in a frame where the touch moved.
TEST_F(TouchSteeringTest, MoveWithTouchDirectionStepsAlongTheTouchsMovement) {
  auto* mover = Make<MoveOnDirectionByTouch>("Mover", {0, 0, 2});
  mover->speed = 6;
  mover->MoveWithTouchDirection();  // no touch
  EXPECT_EQ(mover->GetTransform()->GetPosition(), Vector3(0, 0, 2));
  PressAt({0, -3});
  mover->MoveWithTouchDirection();  // the touch began this frame: it has not moved
  EXPECT_EQ(mover->GetTransform()->GetPosition(), Vector3(0, 0, 2));
  MoveTo({3, 1});  // a movement of (3, 4)
  mover->MoveWithTouchDirection();
  const float step = 6 * Time::GetDeltaTime();
  const Vector3 p = mover->GetTransform()->GetPosition();
  EXPECT_NEAR(p.x, 0.6f * step, 1e-4f);
  EXPECT_NEAR(p.y, 0.8f * step, 1e-4f);
  EXPECT_EQ(p.z, 0);
  Step();  // held still: the touch is stationary
  mover->MoveWithTouchDirection();
  EXPECT_EQ(mover->GetTransform()->GetPosition(), p);
}

// Closing on the held pointer: a share of the way of frame time × speed over the |dx| + |dy|
// distance, landing on the pointer once that share reaches 1; nothing when not held.
TEST_F(TouchSteeringTest, MoveOnTouchClosesOnTheHeldPointer) {
  auto* mover = Make<MoveOnDirectionByTouch>("Mover", {0, 0, 1});
  mover->speed = 5;
  mover->MoveOnTouch();
  EXPECT_EQ(mover->GetTransform()->GetPosition(), Vector3(0, 0, 1));
  PressAt({3, -4});
  mover->MoveOnTouch();
  const float t = Time::GetDeltaTime() * 5 / 7;
  Vector3 p = mover->GetTransform()->GetPosition();
  EXPECT_NEAR(p.x, 3 * t, 1e-3f);
  EXPECT_NEAR(p.y, -4 * t, 1e-3f);
  EXPECT_EQ(p.z, 0);
  mover->GetTransform()->SetPosition({3.02f, -4.01f, 0});  // nearer than one step
  mover->MoveOnTouch();
  p = mover->GetTransform()->GetPosition();
  EXPECT_NEAR(p.x, 3, 1e-3f);
  EXPECT_NEAR(p.y, -4, 1e-3f);
  Release();
  mover->GetTransform()->SetPosition({1, 1, 0});
  mover->MoveOnTouch();
  EXPECT_EQ(mover->GetTransform()->GetPosition(), Vector3(1, 1, 0));
}

// Recording the pointer once it has moved more than `minDeltaPosition` (|dx| + |dy|) from the
// last record; the object itself stays.
TEST_F(TouchSteeringTest, MoveByDirectionRecordsThePointerPastTheMinimumMovement) {
  auto* mover = Make<MoveOnDirectionByTouch>("Mover", {1, 1, 0});
  mover->minDeltaPosition = 0.5f;
  PressAt({0.2f, 0.2f});
  mover->MoveByDirection();  // 0.4 from the origin: not far enough
  EXPECT_EQ(mover->lastTouchPosition, Vector3(0, 0, 0));
  MoveTo({0.4f, 0.3f});
  mover->MoveByDirection();
  EXPECT_NEAR(mover->lastTouchPosition.x, 0.4f, 1e-3f);
  EXPECT_NEAR(mover->lastTouchPosition.y, 0.3f, 1e-3f);
  MoveTo({0.6f, 0.5f});  // 0.4 from the record
  mover->MoveByDirection();
  EXPECT_NEAR(mover->lastTouchPosition.x, 0.4f, 1e-3f);
  EXPECT_EQ(mover->GetTransform()->GetPosition(), Vector3(1, 1, 0));
  mover->MoveByMarginTouch();
  EXPECT_EQ(mover->GetTransform()->GetPosition(), Vector3(1, 1, 0));
}

// A crate under gravity: held still before any drag, moved at the last drag's pixels per
// second while dragged, stopped dead on release and free after it.
TEST_F(TouchSteeringTest, TestMoveHoldsTheBodyAtTheLastDragUntilItIsLetGo) {
  Physics2D::SetGravity({0, -10});
  auto* drag = Make<TestMove>("Crate", {1.5f, 0.5f, 0});
  auto* body = drag->GetGameObject()->AddComponent<Rigidbody2D>();
  drag->GetGameObject()->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  drag->rb = Ref<Rigidbody2D>(body);
  StepSeconds(0.5f);
  // Held at a zero drag: each step starts from rest, so it only creeps (free, it would fall 1.25).
  EXPECT_GT(body->GetPosition().y, 0.5f - 0.15f);

  PressAt({0, -5});  // a press beside it takes nothing
  MoveTo({0.5f, -5});
  EXPECT_EQ(drag->force, Vector3(0));
  Release();

  PressAt({1.5f, Vector2(body->GetPosition()).y});
  MoveTo({2.0f, Vector2(body->GetPosition()).y});
  const Vector3 moved = drag->force;
  EXPECT_GT(moved.x, 1);
  EXPECT_NEAR(moved.y, 0, 1e-3f);
  EXPECT_EQ(drag->mouseCurLocation, drag->mousePreviousLocation);
  drag->FixedUpdate();  // a physics step while dragged: the body moves at the drag
  EXPECT_EQ(body->GetVelocity(), Vector2(moved.x, moved.y));
  Step();  // held without moving: the next drag is zero
  EXPECT_EQ(drag->force, Vector3(0));
  Step(2);
  EXPECT_NEAR(body->GetVelocity().x, 0, 1e-4f);

  MoveTo({2.5f, Vector2(body->GetPosition()).y});
  Step(1);
  Release();
  EXPECT_EQ(body->GetVelocity(), Vector2(0, 0));
  EXPECT_EQ(body->GetAngularVelocity(), 0);
  const float y = body->GetPosition().y;
  StepSeconds(0.5f);
  EXPECT_LT(body->GetPosition().y, y - 0.9f);  // free: it falls
  Physics2D::SetGravity({0, 0});
}

}  // namespace
