/*
 * Keeps a chain of piece objects laid along a path that runs between two end objects and bends
 * round colliders. After each physics step the ends' positions go into path_, which holds the wrap
 * points, and Apply then creates, destroys and places pieces to match. Cutting runs the other way:
 * the path is shortened first and the end object is moved onto its new end. Ready guards stepping,
 * cutting and counting, as it copies the settings in and starts the path on first use.
 */
#include "platform/rope/rope.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/rope/rope_piece.h"

namespace platform {

namespace {

Vector2 Flat(const Vector3& v) { return {v.x, v.y}; }
Vector2 ToF(const glm::dvec2& v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// Shorter pieces would make thousands of objects for a room-sized rope.
constexpr float kShortestPiece = 0.01f;

// Most pieces between two wrap points: a room crossed corner to corner takes about 60, and an
// end flung absurdly far must not fill memory with objects; past this the pieces grow longer.
constexpr int kMostPiecesPerStretch = 1000;

int PiecesFor(double length, float pieceLength) {
  // NaN fails every comparison: without the isfinite test it would cast to a huge count.
  if (!std::isfinite(length) || length <= 1e-5) return 0;
  // The small allowance stops rounding noise from adding a piece: 0.300001 at piece length 0.1
  // gives 3, not 4. A real remainder rounds up, so 0.35 gives 4 pieces of 0.0875 each.
  const double pieces = std::ceil(length / pieceLength - 1e-4);
  return static_cast<int>(std::min(pieces, static_cast<double>(kMostPiecesPerStretch)));
}

bool IsFinite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// The solids the rope wraps round: simulated, solid, on its mask, and not part of its ends.
class Rope::Obstacles final : public RopeObstacles {
 public:
  explicit Obstacles(Rope& rope) : rope_(rope) {}

  void Query(const Rect& bounds, std::vector<Collider*>& out) override {
    out.clear();
    PhysicsSystem* system = Engine::Current().FindSystem<PhysicsSystem>();
    if (!system) return;
    system->QueryBounds(bounds, rope_.layerMask, false, out);
    Transform* backEnd = rope_.back.Get();
    Transform* frontEnd = rope_.front.Get();
    Transform* own = rope_.GetTransform();
    // Otherwise the rope could wrap round the very objects it is tied to. With no front object
    // set, the rope's own object is the front, and then just that transform is left out, not its
    // children.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](Collider* c) {
                               Transform* t = c->GetTransform();
                               return t->IsChildOf(backEnd) || (frontEnd ? t->IsChildOf(frontEnd) : t == own);
                             }),
              out.end());
  }

  std::uint64_t Version() const override {
    const PhysicsSystem* system = Engine::Current().FindSystem<PhysicsSystem>();
    return system ? system->GetGeometryVersion() : 0;
  }

 private:
  Rope& rope_;
};

Rope::Rope() : obstacles_(std::make_unique<Obstacles>(*this)) {}

Rope::~Rope() = default;

void Rope::Awake() {
  // Apply uses the same lower limit, so a value lowered after Awake does not bring smaller pieces
  // either.
  if (pieceLength < kShortestPiece) {
    Log::Error("Rope on '{}': pieceLength {} is too small; using {}", GetGameObject()->GetName(), pieceLength,
               kShortestPiece);
    pieceLength = kShortestPiece;
  }
}

void Rope::OnEnable() {
  Engine::Current().GetSystem<PhysicsSystem>().afterStep.Add(Event<float>::Handler::Bind<&Rope::OnPhysicsStep>(this));
  subscribed_ = true;
}

void Rope::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The physics system may no longer exist here, hence the lookup that can return null. Remove is
  // given the same binding that OnEnable added.
  if (auto* system = Engine::Current().FindSystem<PhysicsSystem>()) {
    system->afterStep.Remove(Event<float>::Handler::Bind<&Rope::OnPhysicsStep>(this));
  }
}

void Rope::OnDestroy() {
  // Pieces are children and usually go with the rope's object; a rope removed on its own takes
  // them along.
  for (Segment& segment : segments_) {
    for (const Ref<RopePiece>& piece : segment.pieces) {
      if (piece) Destroy(piece->GetGameObject());
    }
  }
  segments_.clear();
}

void Rope::OnPhysicsStep(float /*dt*/) { Step(); }

Transform* Rope::FrontTransform() const {
  Transform* t = front.Get();
  return t ? t : GetTransform();
}

// Tells whether the rope can run, and starts it on the first call that finds both ends usable.
// Settings are copied on each call that has a back end, so changed values count from the next
// call; a negative touchDistance stands for wrapOffset.
bool Rope::Ready() {
  if (!back) {
    if (!warnedNoBack_) {
      warnedNoBack_ = true;
      Log::Error("Rope on '{}' has no back end object; it stays idle until one is set", GetGameObject()->GetName());
    }
    return false;
  }
  RopePath::Settings& settings = path_.GetSettings();
  settings.wrapOffset = wrapOffset;
  settings.lapSpacing = lapSpacing;
  settings.touchDistance = touchDistance >= 0 ? touchDistance : wrapOffset;
  if (!started_) {
    if (!EndsAreFinite()) return false;
    // Set before Apply, because its event handlers may call back into Ready, which must not start
    // the path a second time.
    started_ = true;
    path_.Reset(Flat(FrontTransform()->GetPosition()), Flat(back->GetPosition()));
    path_.Check(*obstacles_);
    Apply();
  }
  return true;
}

// One piece destroyed from elsewhere makes the whole rope start over. The return is needed:
// Rebuild clears segments_, which these loops are walking.
void Rope::NoticeLostPieces() {
  for (const Segment& segment : segments_) {
    for (const Ref<RopePiece>& piece : segment.pieces) {
      if (!piece) {
        Rebuild();
        return;
      }
    }
  }
}

// Starts again from a straight line between the ends, so earlier wraps are forgotten and only what
// Check finds comes back. With segments_ emptied, Apply has no old pieces to drop, so
// piecesDestroyed is raised here.
void Rope::Rebuild() {
  if (!back || !EndsAreFinite()) return;
  bool destroyed = false;
  for (Segment& segment : segments_) {
    for (const Ref<RopePiece>& piece : segment.pieces) {
      if (!piece) continue;
      DestroyImmediate(piece->GetGameObject());
      destroyed = true;
    }
  }
  segments_.clear();
  started_ = true;
  path_.Reset(Flat(FrontTransform()->GetPosition()), Flat(back->GetPosition()));
  path_.Check(*obstacles_);
  if (destroyed) piecesDestroyed.Invoke();
  Apply();
}

// Needs `back` to be set, which the callers test first. It keeps NaN and infinity out of path_ and
// logs once per rope, not once per step.
bool Rope::EndsAreFinite() {
  if (IsFinite(Flat(FrontTransform()->GetPosition())) && IsFinite(Flat(back->GetPosition()))) return true;
  if (!warnedNotFinite_) {
    warnedNotFinite_ = true;
    Log::Error(
        "Rope on '{}': an end object is at a position that is not a finite number; the rope keeps its "
        "last shape",
        GetGameObject()->GetName());
  }
  return false;
}

void Rope::Step() {
  if (!Ready() || !EndsAreFinite()) return;
  // Lost pieces are dealt with before the path moves, because PlacePieces uses each piece without
  // a null test. The final Check then sees both ends in their new places.
  NoticeLostPieces();
  path_.MoveFront(Flat(FrontTransform()->GetPosition()), *obstacles_);
  path_.MoveBack(Flat(back->GetPosition()), *obstacles_);
  path_.Check(*obstacles_);
  Apply();
}

// This is more than a read: it can start or rebuild the rope, and so create pieces and raise
// events.
int Rope::GetPieceCount() {
  if (Ready()) NoticeLostPieces();
  int count = 0;
  for (const Segment& segment : segments_) count += static_cast<int>(segment.pieces.size());
  return count;
}

void Rope::MoveEndObject(Transform* t, const Vector2& position) {
  if (!t) return;
  t->SetPosition({position.x, position.y, t->GetPosition().z});
}

// Written as !(length > 0), the test refuses NaN too. Moving the end object onto the path's new
// end keeps the next Step from pulling the rope out again. With pieces of 0.2, a straight rope of
// 2.0 cut to 1.5 goes from 10 pieces to 8.
float Rope::CutBack(float length) {
  if (!Ready() || !(length > 0)) return 0;
  NoticeLostPieces();
  const double cut = path_.CutBack(length);
  MoveEndObject(back.Get(), ToF(path_.Points().back().position));
  Apply();
  return static_cast<float>(cut);
}

float Rope::CutFront(float length) {
  if (!Ready() || !(length > 0)) return 0;
  NoticeLostPieces();
  const double cut = path_.CutFront(length);
  MoveEndObject(FrontTransform(), ToF(path_.Points().front().position));
  // Makes Apply take surplus pieces from the front of the first segment, so the ones at the cut go
  // and those further back survive. It is cleared afterwards because ordinary steps trim at the
  // back.
  frontCut_ = true;
  Apply();
  frontCut_ = false;
  return static_cast<float>(cut);
}

RopePiece* Rope::MakePiece(const Segment& segment) {
  GameObject* go = GameObject::Create("RopePiece", GetTransform());
  go->SetLayer(GetGameObject()->GetLayer());
  auto* piece = go->AddComponent<RopePiece>();
  piece->rope_ = this;
  // The pieces of a segment share the object wrapped at the segment's front point.
  piece->wrapObject_ = segment.wrapObject;
  return piece;
}

// Splits the segment evenly: of 4 pieces, piece 1 covers 0.25 to 0.5 of the way and is centred at
// 0.375. start_ and end_ are in the path's world space, while the transform gets local values;
// `unturn` cancels the rope's own rotation so that the piece lies along the segment. Every
// reference must be live.
void Rope::PlacePieces(Segment& segment, const Matrix4& toLocal, const Quaternion& unturn, float z) {
  const size_t n = segment.pieces.size();
  const Vector2 d = segment.end - segment.start;
  const Quaternion turn = unturn * RotationZ(std::atan2(d.y, d.x) * kRad2Deg);
  for (size_t k = 0; k < n; ++k) {
    RopePiece* piece = segment.pieces[k].Get();
    piece->start_ = segment.start + d * (static_cast<float>(k) / static_cast<float>(n));
    piece->end_ = segment.start + d * (static_cast<float>(k + 1) / static_cast<float>(n));
    const Vector2 mid = (piece->start_ + piece->end_) * 0.5f;
    Transform* t = piece->GetTransform();
    t->SetLocalPosition(Vector3(toLocal * Vector4(mid.x, mid.y, z, 1)));
    t->SetLocalRotation(turn);
  }
}

// Brings the pieces in line with the path: a segment keeps its pieces while its front point
// lives, gains or loses pieces at its back as it stretches or shrinks (at its front while the
// front end is being cut), and loses them all when its front point goes.
void Rope::Apply() {
  const std::vector<RopePoint>& pts = path_.Points();
  points_.clear();
  for (const RopePoint& p : pts) points_.push_back(ToF(p.position));

  // The path must hold a point by now, since size() - 1 would wrap to a huge number on an empty
  // one. Callers get here only after Reset.
  std::vector<Segment> next;
  next.reserve(pts.size() - 1);
  std::vector<Ref<RopePiece>> doomed;
  std::vector<bool> reshaped;
  std::vector<size_t> wants;
  size_t cursor = 0;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Segment segment;
    // Both lists run front to back, so the search only moves forward. With old front ids 1, 5, 7
    // and new ones 1, 7, the segments of 1 and 7 are kept and the pieces of 5 are doomed. An id
    // that isn't found leaves the cursor alone and starts an empty segment.
    size_t match = cursor;
    while (match < segments_.size() && segments_[match].frontId != pts[i].id) ++match;
    if (match < segments_.size()) {
      for (size_t j = cursor; j < match; ++j) {
        for (auto& piece : segments_[j].pieces) doomed.push_back(piece);
      }
      segment = std::move(segments_[match]);
      cursor = match + 1;
    } else {
      segment.frontId = pts[i].id;
      if (Collider* obstacle = pts[i].obstacle.Get()) segment.wrapObject = obstacle->GetGameObject();
    }
    const Vector2 start = points_[i];
    const Vector2 end = points_[i + 1];
    const size_t want = static_cast<size_t>(
        PiecesFor(glm::length(pts[i + 1].position - pts[i].position), std::max(pieceLength, kShortestPiece)));
    const bool fromFront = frontCut_ && i == 0;
    while (segment.pieces.size() > want) {
      if (fromFront) {
        doomed.push_back(segment.pieces.front());
        segment.pieces.erase(segment.pieces.begin());
      } else {
        doomed.push_back(segment.pieces.back());
        segment.pieces.pop_back();
      }
    }
    reshaped.push_back(segment.start != start || segment.end != end || segment.pieces.size() != want);
    wants.push_back(want);
    segment.start = start;
    segment.end = end;
    next.push_back(std::move(segment));
  }
  for (size_t j = cursor; j < segments_.size(); ++j) {
    for (auto& piece : segments_[j].pieces) doomed.push_back(piece);
  }

  // Old pieces go before new ones come, so an obstacle let go and wrapped again in one step
  // ends up marked as wrapped.
  bool destroyed = false;
  for (const Ref<RopePiece>& piece : doomed) {
    if (!piece) continue;
    DestroyImmediate(piece->GetGameObject());
    destroyed = true;
  }
  createdScratch_.clear();
  // Pieces are children: their places are worked out in the rope's own space once for all.
  Transform* own = GetTransform();
  // The exact matrix is compared with the one used last time; any difference means that the
  // children were carried along and their local places are out of date.
  const Matrix4 toLocal = own->GetWorldToLocalMatrix();
  const Quaternion unturn = glm::inverse(own->GetRotation());
  const float z = own->GetPosition().z;
  // When the rope's own object has moved (it is the front end, or the level moved it), every
  // piece needs placing again, not only those of reshaped segments.
  const bool ownMoved = toLocal != placedWith_;
  placedWith_ = toLocal;
  for (size_t i = 0; i < next.size(); ++i) {
    Segment& segment = next[i];
    // New pieces join at the back, so existing ones keep their index and PlacePieces only shifts
    // them to the new spacing.
    while (segment.pieces.size() < wants[i]) {
      RopePiece* piece = MakePiece(segment);
      segment.pieces.emplace_back(piece);
      createdScratch_.push_back(piece->GetGameObject());
    }
    if (reshaped[i] || ownMoved) PlacePieces(segment, toLocal, unturn, z);
  }
  // Stored before the events below, so a handler that asks for the pieces gets the new set.
  segments_ = std::move(next);

  if (destroyed) piecesDestroyed.Invoke();
  // A handler may set off another Apply, which clears createdScratch_, so the loop walks a copy.
  const std::vector<GameObject*> created = createdScratch_;
  for (GameObject* go : created) {
    // The handler for an earlier piece may have destroyed this one.
    if (!go->IsAlive()) continue;
    pieceCreated.Invoke(go);
    auto* piece = go->GetComponent<RopePiece>();
    if (piece && piece->GetWrapObject()) pieceWrapped.Invoke(go, piece->GetWrapObject());
  }
}

// The first and last points are the ends, so two points or fewer mean no wraps. The positions are
// those stored by the last Apply.
std::vector<Vector2> Rope::GetWrapPoints() const {
  if (points_.size() <= 2) return {};
  return std::vector<Vector2>(points_.begin() + 1, points_.end() - 1);
}

// A collider that is gone gives null instead of being skipped, so entry i still belongs to wrap
// point i.
std::vector<GameObject*> Rope::GetWrapObjects() const {
  std::vector<GameObject*> out;
  const std::vector<RopePoint>& pts = path_.Points();
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    Collider* c = pts[i].obstacle.Get();
    out.push_back(c ? c->GetGameObject() : nullptr);
  }
  return out;
}

float Rope::GetLength() const { return static_cast<float>(path_.Length()); }

// Pieces come in order from the front end to the back. Unlike GetPieceCount, this leaves the rope
// as it is and passes over lost pieces.
std::vector<RopePiece*> Rope::GetPieces() const {
  std::vector<RopePiece*> out;
  for (const Segment& segment : segments_) {
    for (const Ref<RopePiece>& piece : segment.pieces) {
      if (piece) out.push_back(piece.Get());
    }
  }
  return out;
}

// Wrap settings changed through these names reach the path at the next Ready call.
void Rope::Reflect(TypeBuilder<Rope>& t) {
  t.Field("front", &Rope::front)
      .Field("back", &Rope::back)
      .Field("pieceLength", &Rope::pieceLength)
      .Field("maxPieceCount", &Rope::maxPieceCount)
      .Field("layerMask", &Rope::layerMask)
      .Field("wrapOffset", &Rope::wrapOffset)
      .Field("lapSpacing", &Rope::lapSpacing)
      .Field("touchDistance", &Rope::touchDistance)
      .Method("Rebuild", &Rope::Rebuild);
}

}  // namespace platform
