/*
 * Moves the player's hand and its rope, and decides how a level ends. While the finger is down,
 * FixedUpdate steers the hand along a trail of joystick targets and checks the rope's length.
 * Trigger callbacks mark win zones, collect rewards and start the loss on a hazard. Releasing
 * inside a win zone sets isWin; FixedUpdate then reels in the rope until donetomovepointstart,
 * after which Update carries the hand or sphere home and starts DoneWin or AnimTay. The flags
 * isWin, isLose and count are what GameController reads to settle the outcome, and isDone ends the
 * work of both updates.
 */
#include "gameplay/hand_control.h"

#include <algorithm>
#include <cmath>

#include "audio/haptic_manager.h"
#include "audio/music_controller.h"
#include "data/data_controller.h"
#include "gameplay/fixed_joystick.h"
#include "gameplay/level_manager.h"
#include "gameplay/tags.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "platform/rope/rope.h"
#include "platform/rope/rope_renderer.h"
#include "platform/skeleton/skeleton_animation.h"

namespace game {

using namespace platform;

namespace {
const Color kWarningRed{1, 0, 0, 1};
}

void HandControl::Awake() {
  instance = Ref<HandControl>(this);
  body_ = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
  if (ropeLite) {
    ropeLite->sortingOrder = 0;
    const Vector3 p = ropeLite->GetTransform()->GetPosition();
    ropeLite->GetTransform()->SetPosition({p.x, p.y, 0});
  }
  SetRopeColor(colorHand);
  // Remembers the reward assigned in the level, because _reward is overwritten when the hand
  // touches another one; OnTriggerStay compares the two.
  _reward1 = _reward;
  if (hand) handScale_ = hand->GetLocalScale();
}

// The starting position becomes home, used by the rope reset and the way back. A joystick set in
// the prefab is kept; otherwise the live one is taken.
void HandControl::Start() {
  const Vector3 p = GetTransform()->GetPosition();
  originHand = {p.x, p.y};
  if (!joystick) joystick = Ref<FixedJoystick>(FixedJoystick::Get());
  if (_ropeEntity) maxPiece = _ropeEntity->GetMaxPieceCount();
}

// Doubles as the lock on the hand: disabling the joystick also makes the trigger and collision
// handlers ignore new hits. A false result guarantees that joystick is not null, which callers
// rely on.
bool HandControl::SteeringOff() const { return !joystick || !joystick->IsEnabled(); }

// Without a rope material it reports colorHand, so the hand counts as having its normal colour.
Color HandControl::RopeColor() const { return ropeLite && ropeLite->material ? ropeLite->material->color : colorHand; }

void HandControl::SetRopeColor(const Color& color) {
  if (ropeLite && ropeLite->material) ropeLite->material->color = color;
}

void HandControl::MoveTo(const Vector3& target) {
  // A solid body is driven toward its target so walls stop it; without one the hand just moves.
  if (body_) {
    const Vector3 p = GetTransform()->GetPosition();
    const float dt = Time::GetDeltaTime();
    // Picks the velocity that reaches the target in exactly one step: 0.1 units in 0.02 s gives 5
    // units a second. A zero dt gives zero velocity instead of a division by zero.
    body_->SetVelocity(dt > 0 ? Vector2(target - p) / dt : Vector2(0));
  } else {
    GetTransform()->SetPosition({target.x, target.y, 0});
  }
}

// Follows the drawn path at a limited speed rather than cutting straight to the finger. Targets
// queue up in trail_, and each step spends a distance budget along them, oldest first.
void HandControl::MoveHand(float deltaTime) {
  if (SteeringOff()) return;
  const Vector2 input = joystick->Direction();
  if (Approximately(input, Vector2(0))) return;
  posEnd = Vector3(joystick->direction + joystick->distanceHand, 0);
  const Vector3 p3 = GetTransform()->GetPosition();
  const Vector2 p(p3.x, p3.y);
  // A wall that stopped the last step short makes the way drawn behind it unreachable: chase
  // only the latest target then, as a hand without a trail would.
  if (hasPlan_ && glm::length(planned_ - p) > 0.02f && trail_.size() > 1) {
    trail_.erase(trail_.begin(), trail_.end() - 1);
  }
  const Vector2 target(posEnd);
  // A finger at rest repeats the same target, which would fill the trail with copies.
  if (trail_.empty() || !Approximately(trail_.back(), target)) trail_.push_back(target);
  while (trail_.size() > kMaxTrail) trail_.pop_front();
  // With a budget of 0.5 and points 0.3 and then 0.4 further on, the hand reaches the first, has
  // 0.2 left and stops halfway to the second. The division is reached only when d exceeds the
  // budget, so d is above zero.
  float budget = kSteerSpeed * deltaTime;
  Vector2 next = p;
  while (!trail_.empty()) {
    const float d = glm::length(trail_.front() - next);
    if (d > budget) {
      next += (trail_.front() - next) * (budget / d);
      break;
    }
    budget -= d;
    next = trail_.front();
    // The latest target stays: it is where the hand rests until the finger moves on.
    if (trail_.size() == 1) break;
    trail_.pop_front();
  }
  // Kept for the next step, which compares it with the real position to notice that a wall held
  // the hand back.
  planned_ = next;
  hasPlan_ = true;
  MoveTo({next.x, next.y, 0});
}

void HandControl::RotateHand(float deltaTime) {
  Camera* camera = Camera::GetMain();
  if (!camera || !pivot || !hand) return;
  mousePos = Input::GetMousePosition();
  mousePos.z = 0;
  objectPos = camera->WorldToScreenPoint(pivot->GetPosition());
  mousePos.x -= objectPos.x;
  mousePos.y -= objectPos.y;
  angle = std::atan2(mousePos.y, mousePos.x) * kRad2Deg;
  // The angle is measured from the screen's x axis. A pointer straight above the pivot gives 90,
  // and 90 + 270 is a full turn, so unrotated art is taken to point up.
  pivot->SetRotation(RotationZ(angle + 270));
  targetPos = camera->ScreenToWorldPoint(Input::GetMousePosition());
  targetPos.z = 0;
  Vector3 moved = MoveTowards(pivot->GetPosition(), targetPos, kPivotSpeed * deltaTime);
  moved.z = 0;
  pivot->SetPosition(moved);
  // The hand eases toward the pivot's rotation instead of snapping to it, while the pivot itself
  // turns at once.
  hand->SetRotation(Slerp(hand->GetRotation(), pivot->GetRotation(), kTurnRate * deltaTime));
}

// Takes a screen point and puts the pivot there in one jump, without the speed limit that
// RotateHand applies.
void HandControl::SetPivotBegin(const Vector3& pos) {
  Camera* camera = Camera::GetMain();
  if (!camera || !pivot) return;
  targetPos = camera->ScreenToWorldPoint(pos);
  targetPos.z = 0;
  pivot->SetPosition(targetPos);
}

// Destroys the pieces but leaves their entries in lstPiece; the rope reset empties the list itself
// afterwards.
void HandControl::ClearAllRope() {
  if (!_levelmanager) return;
  for (const Ref<GameObject>& piece : _levelmanager->lstPiece) {
    if (piece) Destroy(piece.Get());
  }
}

int HandControl::CountRopePieces() const { return _ropeEntity ? _ropeEntity->GetPieceCount() : 0; }

void HandControl::SetJoystick(FixedJoystick* stick) { joystick = Ref<FixedJoystick>(stick); }

void HandControl::FixedUpdate() {
  if (isDone || donetomovepointstart) return;
  // A body keeps its velocity between steps, so without this the hand would glide on after the
  // finger lifts or the joystick is disabled.
  if (body_) body_->SetVelocity({0, 0});
  const float dt = Time::GetDeltaTime();

  // Letting go inside a win zone wins.
  if (joystick && !joystick->isDownMouse && isWinZone) isWin = true;

  if (isWin) {
    SetRopeColor(colorHand);
    if (hand_collider) hand_collider->SetIsTrigger(true);
    // Besides ending the player's control, this makes the steering check further down return, so
    // the rest of this step and the later ones don't steer against the reel-in.
    if (joystick) joystick->SetEnabled(false);
    for (const Ref<GameObject>& box : boxNormal) {
      if (box) box->SetLayer(tags::kClearedLayer);
    }
    for (const Ref<GameObject>& box : boxLose) {
      if (box) box->SetActive(false);
    }
    Transform* carrier = nullptr;
    // With a sphere the rope is eaten from the front and home moves to where the hand is now, so
    // the sphere travels to the hand. Without one the rope shortens from the back and the hand
    // itself goes home.
    if (sphere) {
      const Vector3 p = GetTransform()->GetPosition();
      originHand = {p.x, p.y};
      if (_ropeEntity) _ropeEntity->CutFront(kRetractSpeed * dt);
      carrier = sphere.Get();
    } else {
      if (_ropeEntity) _ropeEntity->CutBack(kRetractSpeed * dt);
      carrier = handPos.Get();
    }
    if (_reward && carrier) _reward->GetTransform()->SetPosition(carrier->GetPosition());
    const int pieces = _levelmanager ? _levelmanager->GetLstPiece() : CountRopePieces();
    // The sphere's way ends with one piece left, the hand's with none. Setting the flag hands over
    // to Update, and FixedUpdate returns at its first line from then on.
    if ((sphere && pieces <= 1) || (!sphere && pieces <= 0)) donetomovepointstart = true;
  } else if (isLose) {
    isDone = true;
    ClearAllRope();
  }

  if (SteeringOff() || !joystick->isDownMouse) {
    // A new press starts a new way.
    trail_.clear();
    hasPlan_ = false;
    return;
  }
  MoveHand(dt);
  ApplyRopeLength();
}

// Outside a win zone the bands run upward from Normal through Warning to Reset. With limits of
// 100, 150 and a maxPiece of 200, 99 pieces are Normal, 100 to 199 Warning and 200 Reset. Inside a
// win zone a shorter rope gives Keep, which leaves the zone's colour alone, but a full-length rope
// still resets.
HandControl::RopeBand HandControl::ClassifyRope(int pieces, int maxPiece, bool inWinZone) {
  if (pieces <= kWarnPieces - 1 && !inWinZone) return RopeBand::Normal;
  if (!inWinZone && ((pieces >= kWarnPieces && pieces <= kResetBandPieces - 1) ||
                     (pieces >= kResetBandPieces && pieces < maxPiece))) {
    return RopeBand::Warning;
  }
  if (pieces >= maxPiece) return RopeBand::Reset;
  return RopeBand::Keep;
}

void HandControl::ApplyRopeLength() {
  const int n = CountRopePieces();
  switch (ClassifyRope(n, maxPiece, isWinZone)) {
    case RopeBand::Normal:
      if (!(RopeColor() == colorHand)) SetRopeColor(colorHand);
      break;
    case RopeBand::Warning:
      if (!(RopeColor() == colorRed)) SetRopeColor(kWarningRed);
      break;
    case RopeBand::Reset:
      // The whole rope is thrown away and the hand starts again from where it began; the rope
      // snaps back to the reel and the hand pops in at home so the player sees what happened.
      if (ropeLite) ropeLite->ShowSnapBack();
      resetPop_ = kResetPopTime;
      // The old targets lead from the place where the rope ran out; keeping them would pull the
      // hand back along that path.
      trail_.clear();
      hasPlan_ = false;
      ClearAllRope();
      if (_levelmanager) _levelmanager->lstPiece.clear();
      GetTransform()->SetPosition({originHand.x, originHand.y, 0});
      if (body_) body_->SetVelocity({0, 0});
      Log::Debug("======rope reset at {} pieces", n);
      break;
    case RopeBand::Keep: break;
  }
}

void HandControl::Update() {
  if (resetPop_ > 0 && hand) {
    resetPop_ = std::max(0.0f, resetPop_ - Time::GetDeltaTime());
    // Grows from 60% with a small overshoot back to its own size.
    const float t = 1 - resetPop_ / kResetPopTime;
    // The sine is zero at both ends, so the scale starts at 0.6, passes 1.05 halfway and ends at
    // 1. The explicit 1 at the end avoids a rounding remainder in the final size.
    const float s = t >= 1 ? 1 : 0.6f + 0.4f * t + 0.25f * std::sin(t * kPi);
    hand->SetLocalScale(handScale_ * s);
  }
  // Waits for the reel-in to finish. isBack lets the arrival be handled once, so a single closing
  // coroutine starts.
  if (isDone || isBack || !donetomovepointstart) return;
  const float step = kReturnSpeed * Time::GetDeltaTime();
  const Vector3 home(originHand.x, originHand.y, 0);
  if (sphere) {
    Vector3 p = MoveTowards(sphere->GetPosition(), home, step);
    p.z = 0;
    sphere->SetPosition(p);
    if (_reward) _reward->GetTransform()->SetPosition(p);
    if (Approximately(Vector2(p), originHand)) {
      isBack = true;
      StartCoroutine(DoneWin(0.5f));
    }
    return;
  }
  Vector3 p = MoveTowards(GetTransform()->GetPosition(), home, step);
  p.z = 0;
  GetTransform()->SetPosition(p);
  if (_reward && handPos) _reward->GetTransform()->SetPosition(handPos->GetPosition());
  if (!Approximately(Vector2(p), originHand)) return;
  isBack = true;
  // With countNeedToWin 2 and one reward collected the level is lost, and so it is with count 1
  // whatever was collected. Clearing isWin first keeps GameController from reading a win during
  // AnimTay's delay.
  if (count == 1 || coutWin != countNeedToWin) {
    // The wrong reward, or too few, came home: the win turns into a loss.
    isWin = false;
    StartCoroutine(AnimTay());
  } else {
    StartCoroutine(DoneWin(0.5f));
  }
}

// Handles the first touch while the hand is still steered. The reward is the parent of the
// collider that was hit, so a collider without a parent leaves _reward null. Hazards are
// recognised by a nonzero kind, which is kept in animLose.
void HandControl::OnTriggerEnter(Collider* other) {
  if (isWin || isLose || SteeringOff()) return;
  const std::string& tag = other->GetTag();
  if (tag == tags::kReward) {
    Transform* parent = other->GetTransform()->GetParent();
    _reward = Ref<GameObject>(parent ? parent->GetGameObject() : nullptr);
  }
  if (tag == tags::kWin || tag == tags::kReward) {
    isWinZone = true;
    SetRopeColor(colorRed);
    return;
  }
  const int kind = tags::HazardKind(tag);
  if (kind == 0) return;
  StartCoroutine(AnimTay());
  animLose = kind;
}

void HandControl::OnTriggerStay(Collider* other) {
  const std::string& tag = other->GetTag();
  if (tag == tags::kReward && isWin) {
    // Decided once, at the first reward touched after winning: -1 if it is the one assigned in the
    // level, 1 if it is another. A 1 makes GameController::IsWon fail.
    if (count == 0) count = _reward == _reward1 ? -1 : 1;
    Transform* reward = other->GetTransform()->GetParent();
    // This callback repeats while the colliders overlap; once the reward hangs under the hand the
    // test fails, so each one adds to coutWin a single time.
    if (reward && reward->GetParent() != GetTransform()) {
      // A decoy picked up on the way home spoils the collection even after the right first
      // reward; otherwise it would pass for the second one.
      if (IsWrongReward(reward->GetGameObject())) count = 1;
      reward->SetParent(GetTransform());
      reward->SetAsFirstSibling();
      if (_reward) reward->SetPosition(_reward->GetTransform()->GetPosition());
      ++coutWin;
      Log::Debug("======coutWin {}", coutWin);
    }
  }
  if (isDone || SteeringOff()) return;
  const int kind = tags::HazardKind(tag);
  if (kind != 0) {
    StartCoroutine(AnimTay());
    animLose = kind;
  }
  // Leaving one of two overlapping zones clears the flag in OnTriggerExit; the zone still being
  // touched sets it again here.
  if (!isWinZone && (tag == tags::kWin || tag == tags::kReward)) {
    isWinZone = true;
    SetRopeColor(colorRed);
  }
}

// A null reward or an empty list is not wrong.
bool HandControl::IsWrongReward(const GameObject* reward) const {
  return reward && std::any_of(wrongRewards.begin(), wrongRewards.end(),
                               [reward](const Ref<GameObject>& wrong) { return wrong.Get() == reward; });
}

void HandControl::OnTriggerExit(Collider* other) {
  const std::string& tag = other->GetTag();
  if (tag == tags::kWin || tag == tags::kReward) {
    isWinZone = false;
    SetRopeColor(colorHand);
  }
}

// The solid-contact counterpart of the hazard part of OnTriggerEnter. A collision without a game
// object gives kind 0 and starts no loss animation.
void HandControl::CollisionLose(const Collision& collision) {
  if (isWin || isLose || SteeringOff()) return;
  joystick->SetEnabled(false);
  for (const Ref<GameObject>& box : boxLose) {
    if (box) box->SetActive(false);
  }
  const int kind = collision.gameObject ? tags::HazardKind(collision.gameObject->GetTag()) : 0;
  if (kind == 0) return;
  StartCoroutine(AnimTay());
  animLose = kind;
}

// Plays the loss and reports it one second later. Input and solid contact go off before the wait,
// so the hand can't win or be hit again in the meantime, while isLose comes after it so that the
// animation is seen before the outcome settles.
Routine HandControl::AnimTay() {
  if (joystick) joystick->SetEnabled(false);
  if (MusicController* music = MusicController::Get(); music && music->hand) music->hand->Play();
  // The hit is felt too, unless the player switched vibration off in the settings.
  const DataController* data = DataController::Get();
  // With no data controller the setting is unknown and the phone vibrates.
  if (!data || !data->saveData.offvibra) HapticManager::Vibrate();
  if (animTay) animTay->GetGameObject()->SetActive(true);
  if (hand_collider) hand_collider->SetIsTrigger(true);
  co_await WaitForSeconds{1};
  isLose = true;
  // After a failed return home FixedUpdate already stops at donetomovepointstart and can't finish
  // the loss, so isDone and the rope cleanup are done here.
  if (count == 1 || coutWin != countNeedToWin) {
    isDone = true;
    ClearAllRope();
  }
}

// Leaves the collected reward in view for `time` seconds before isDone stops both updates.
Routine HandControl::DoneWin(float time) {
  co_await WaitForSeconds{time};
  isDone = true;
}

// Exposes the fields that content fills in, under the names it uses for them. State built up
// during play, such as count, coutWin and trail_, is left out, and maxPiece is read from the rope
// in Start.
void HandControl::Reflect(TypeBuilder<HandControl>& t) {
  t.Field("_ropeEntity", &HandControl::_ropeEntity)
      .Field("hand", &HandControl::hand)
      .Field("handPos", &HandControl::handPos)
      .Field("sphere", &HandControl::sphere)
      .Field("joystick", &HandControl::joystick)
      .Field("_levelmanager", &HandControl::_levelmanager)
      .Field("ropeLite", &HandControl::ropeLite)
      .Field("colorRed", &HandControl::colorRed)
      .Field("colorHand", &HandControl::colorHand)
      .Field("_reward", &HandControl::_reward)
      .Field("hand_collider", &HandControl::hand_collider)
      .Field("animTay", &HandControl::animTay)
      .Field("boxNormal", &HandControl::boxNormal)
      .Field("boxLose", &HandControl::boxLose)
      .Field("handsprite", &HandControl::handsprite)
      .Field("countNeedToWin", &HandControl::countNeedToWin)
      .Field("pivot", &HandControl::pivot)
      .Field("wrongRewards", &HandControl::wrongRewards);
}

}  // namespace game
