#pragma once
// The hand on its rope: it follows the finger through the joystick, turns toward it, keeps the
// rope's length in check (warning colour, then a reset of the whole rope), decides the level by
// what it touches, and after a win retracts the rope and brings the reward home.

#include <deque>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"

namespace platform {
class Collider;
class Rigidbody2D;
class RopeRenderer;
class SkeletonAnimation;
class SpriteRenderer;
class Rope;
struct Collision;
}  // namespace platform

namespace game {

class FixedJoystick;
class LevelManager;

class HandControl : public platform::Component {
 public:
  /// Steering speed, world units per second.
  static constexpr float kSteerSpeed = 15;
  /// How fast the turning pivot chases the finger, world units per second.
  static constexpr float kPivotSpeed = 6;
  /// Turning rate of the visible hand (interpolation factor per second).
  static constexpr float kTurnRate = 5;
  /// Speed of the way home, world units per second.
  static constexpr float kReturnSpeed = 8;
  /// Rope length cut per second while retracting.
  static constexpr float kRetractSpeed = 8;
  /// Piece counts where the warning colour starts and where the reset band starts.
  static constexpr int kWarnPieces = 70;
  static constexpr int kResetBandPieces = 100;
  /// Seconds the hand takes to pop back in at home after the rope was thrown away.
  static constexpr float kResetPopTime = 0.3f;

  platform::Ref<platform::Rope> _ropeEntity;
  /// The visible part, which only turns.
  platform::Ref<platform::Transform> hand;
  /// Where the reward is carried home.
  platform::Ref<platform::Transform> handPos;
  /// In some levels an end object that carries the reward to the hand, which then stays.
  platform::Ref<platform::Transform> sphere;
  platform::Ref<FixedJoystick> joystick;

  /// The hand of the level in play.
  static inline platform::Instance<HandControl> instance{};
  static HandControl* Get() { return instance.get().Get(); }

  platform::Ref<LevelManager> _levelmanager;
  /// The renderer whose material colour shows the rope's state.
  platform::Ref<platform::RopeRenderer> ropeLite;
  /// Rope colour inside a win zone, and its normal colour.
  platform::Color colorRed{1, 0.3f, 0.3f, 1};
  platform::Color colorHand{1, 1, 1, 1};

  bool isWin = false;
  bool isWinZone = false;
  bool isDone = false;
  bool isLose = false;
  /// The kind of hazard that ended the level: 1, 2, 3, or 0 for a wrong or short collection.
  int animLose = 0;
  /// The reward carried home.
  platform::Ref<platform::GameObject> _reward;
  platform::Ref<platform::Collider> hand_collider;
  /// The hit animation, switched on when a hazard is touched.
  platform::Ref<platform::SkeletonAnimation> animTay;
  /// Obstacles moved to the cleared layer after a win.
  std::vector<platform::Ref<platform::GameObject>> boxNormal;
  /// Hazard boxes switched off after a win or a hit.
  std::vector<platform::Ref<platform::GameObject>> boxLose;
  platform::Ref<platform::SpriteRenderer> handsprite;
  /// Rewards that must come home.
  int countNeedToWin = 1;
  /// The turning pivot that chases the finger.
  platform::Ref<platform::Transform> pivot;
  /// Reward candidates that spoil the collection whenever they come home (decoys); in a level
  /// that needs two rewards they tell a decoy on the way home from the second reward.
  std::vector<platform::Ref<platform::GameObject>> wrongRewards;
  /// 0 until a reward is attached after winning; then -1 for the level's own reward, 1 for another.
  int count = 0;

  /// Steering targets the hand may lag behind (a quick swipe); older ones are dropped.
  static constexpr size_t kMaxTrail = 256;

  /// One steering step toward the finger: the hand runs through the targets of the steps it
  /// lagged behind, in order, so it follows the way the finger drew instead of cutting across.
  void MoveHand(float deltaTime);
  /// Turns the pivot and the hand toward the finger (the joystick calls it on every drag).
  void RotateHand(float deltaTime);
  /// Puts the pivot under the finger; `pos` in screen pixels.
  void SetPivotBegin(const platform::Vector3& pos);
  /// Destroys every piece object listed by the level (the list itself is left as it is).
  void ClearAllRope();
  int CountRopePieces() const;
  void SetJoystick(FixedJoystick* stick);
  /// Called by a hazard box when a collision with it begins.
  void CollisionLose(const platform::Collision& collision);
  /// The hit: steering off, sound, a vibration (when the player has it on), hit animation; one
  /// second later the level is lost.
  platform::Routine AnimTay();
  /// Finishes the level `time` seconds from now.
  platform::Routine DoneWin(float time);

  /// What the rope's length calls for while steering.
  enum class RopeBand {
    Normal,   ///< Short enough: the normal colour.
    Warning,  ///< Long: the warning colour.
    Reset,    ///< At the limit: the whole rope is thrown away.
    Keep,     ///< Inside a win zone below the limit: the win-zone colour stays.
  };
  /// The band of a rope of `pieces` pieces. Outside win zones the reset waits for 100 pieces
  /// even when `maxPiece` is lower; inside one it comes at `maxPiece`.
  static RopeBand ClassifyRope(int pieces, int maxPiece, bool inWinZone);

  /// Whether `reward` is one of the level's decoys.
  bool IsWrongReward(const platform::GameObject* reward) const;
  /// Rewards attached to the hand since the win.
  int GetCoutWin() const { return coutWin; }
  /// The rope has been retracted and the way home runs.
  bool IsReturning() const { return donetomovepointstart; }
  const platform::Vector2& GetOriginHand() const { return originHand; }
  int GetMaxPiece() const { return maxPiece; }
  /// Targets the hand has yet to run through, oldest first (the latest target last).
  const std::deque<platform::Vector2>& GetTrail() const { return trail_; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider* other) override;
  void OnTriggerStay(platform::Collider* other) override;
  void OnTriggerExit(platform::Collider* other) override;
  static void Reflect(platform::TypeBuilder<HandControl>& t);

 private:
  bool SteeringOff() const;
  void SetRopeColor(const platform::Color& color);
  platform::Color RopeColor() const;
  void MoveTo(const platform::Vector3& target);
  void ApplyRopeLength();

  bool donetomovepointstart = false;
  platform::Vector2 originHand{0, 0};
  int maxPiece = 120;
  bool isBack = false;
  platform::Vector3 posEnd{0, 0, 0};
  float angle = 0;
  platform::Vector3 mousePos{0, 0, 0};
  platform::Vector3 objectPos{0, 0, 0};
  platform::Vector3 targetPos{0, 0, 0};
  platform::Ref<platform::GameObject> _reward1;
  int coutWin = 0;
  platform::Ref<platform::Rigidbody2D> body_;
  std::deque<platform::Vector2> trail_;
  // Where the last step sent the hand, to tell when a wall stopped it short.
  platform::Vector2 planned_{0, 0};
  bool hasPlan_ = false;
  // Seconds left of the pop the hand shows after the rope was thrown away.
  float resetPop_ = 0;
  platform::Vector3 handScale_{1, 1, 1};
};

}  // namespace game
