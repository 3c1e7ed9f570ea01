#pragma once
// A rope from a front end (the anchor) to a back end (the hand, or a travelling end object) that
// wraps round the solid colliders on its layer mask as its ends move and unwraps when they
// swing back. It is made of pieces (RopePiece child objects) of at most `pieceLength` between
// consecutive wrap points, so its piece count measures its length.
//
// After every physics step the rope follows its end objects. Cutting length off an end draws
// that end's object back along the rope through its wrap points: a retracting hand retraces its
// way (CutBack), a travelling end object follows the rope toward the hand (CutFront). Colliders
// on the end objects and their children never count as obstacles, nor do triggers or colliders
// on layers outside the mask. Wrap points stay where they were made: an obstacle that moves
// away or leaves the mask keeps its wrap points (so a hand drawn back retraces its way), and
// one that moves onto the rope is led round. When something else destroys its pieces, the rope
// starts again straight from its front end at its next step or count.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/rope/rope_path.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class RopePiece;
class Transform;

class Rope : public Component {
 public:
  /// An idle rope; it takes its shape at its first step once `back` is set.
  Rope();
  ~Rope() override;

  /// The anchor end's object; the rope's own transform when unset. Moved by CutFront.
  Ref<Transform> front;
  /// The end object the rope trails (the hand). Moved by CutBack. Required.
  Ref<Transform> back;
  /// Longest piece in world units (at least 0.01); a 7 x 13 room crossed corner to corner
  /// takes about 60.
  float pieceLength = 0.25f;
  /// The piece count the game treats as the rope's limit; the rope itself keeps growing past it.
  int maxPieceCount = 120;
  /// Layers whose solid colliders the rope wraps round (bit i for layer i).
  unsigned layerMask = 0xFFFFFFFFu;
  /// How far outside a corner the rope runs, and how much farther each further lap.
  float wrapOffset = 0.06f;
  float lapSpacing = 0.08f;
  /// Obstacles closer together than this hold the rope as one: it never threads a narrower gap.
  /// Negative: the wrap offset.
  float touchDistance = -1;

  /// Raised for each new piece with its object, once the rope is in its new shape.
  Event<GameObject*> pieceCreated;
  /// Raised once after the rope has destroyed pieces (by cutting, unwrapping or shortening);
  /// they read as destroyed already.
  Event<> piecesDestroyed;
  /// Raised for each new piece whose front wrap point lies on an obstacle: the piece's object
  /// and the obstacle's object. Components the game adds to a piece go with it, so a piece can
  /// undo on its OnDestroy what its wrap hook did.
  Event<GameObject*, GameObject*> pieceWrapped;

  /// The number of pieces; notices pieces destroyed by others first.
  int GetPieceCount();
  int GetMaxPieceCount() const { return maxPieceCount; }
  /// The rope's points front to back: front end, wrap points, back end, in world units.
  const std::vector<Vector2>& GetPoints() const { return points_; }
  /// The wrap points only.
  std::vector<Vector2> GetWrapPoints() const;
  /// The objects the rope is wrapped round, front to back, one per wrap point (null when gone).
  std::vector<GameObject*> GetWrapObjects() const;
  /// Length in world units.
  float GetLength() const;
  /// Live pieces front to back; borrowed.
  std::vector<RopePiece*> GetPieces() const;

  /// Draws the back end `length` units back along the rope and moves the back object there;
  /// returns how much was cut (less once nothing is left).
  float CutBack(float length);
  /// Draws the front end `length` units along the rope toward the back and moves the front
  /// object there.
  float CutFront(float length);
  /// Throws the rope's shape away and starts again straight from the front end to the back end.
  void Rebuild();
  /// Follows the end objects now; runs by itself after every physics step.
  void Step();

  /// Checks the settings.
  void Awake() override;
  /// Starts and stops following the physics steps.
  void OnEnable() override;
  void OnDisable() override;
  /// Destroys the pieces with the rope.
  void OnDestroy() override;
  /// The public fields above by name, and "Rebuild" for interface events.
  static void Reflect(TypeBuilder<Rope>& t);

 private:
  class Obstacles;
  struct Segment {
    std::uint64_t frontId = 0;
    Ref<GameObject> wrapObject;
    Vector2 start{0, 0};
    Vector2 end{0, 0};
    std::vector<Ref<RopePiece>> pieces;
  };

  void OnPhysicsStep(float dt);
  bool Ready();
  // False (reported once) while an end object's position is not finite.
  bool EndsAreFinite();
  Transform* FrontTransform() const;
  void NoticeLostPieces();
  void Apply();
  RopePiece* MakePiece(const Segment& segment);
  void PlacePieces(Segment& segment, const Matrix4& toLocal, const Quaternion& unturn, float z);
  void MoveEndObject(Transform* t, const Vector2& position);

  std::unique_ptr<Obstacles> obstacles_;
  RopePath path_;
  std::vector<Segment> segments_;
  std::vector<Vector2> points_;
  bool started_ = false;
  bool subscribed_ = false;
  bool warnedNoBack_ = false;
  bool warnedNotFinite_ = false;
  bool frontCut_ = false;
  Matrix4 placedWith_{0.0f};  // the rope object's world-to-local matrix the pieces were placed with
  std::vector<GameObject*> createdScratch_;
};

}  // namespace platform
