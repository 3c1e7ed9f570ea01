// The rope as the game uses it: its pieces and their hooks, the wrap hook that outlines wrapped
// obstacles, cutting from either end with the end object drawn along the rope's own path, the
// fresh start after the game destroys the pieces, layers, and building it from data.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/component_registry.h"
#include "platform/core/json_prefab.h"
#include "platform/core/project_settings.h"
#include "platform/physics/physics_module.h"
#include "platform/rope/rope_module.h"
#include "platform/rope/rope_renderer.h"
#include "rope_fixture.h"

using namespace platform;
using rope_testing::PiecesAlong;
using rope_testing::RopeTest;

namespace {

constexpr float kOut = 0.5f + 0.06f * 0.70710678f;
const Vector2 kAnchor{0, -4};

// Distance from `p` to the polyline through `points`.
float DistanceToPath(const std::vector<Vector2>& points, Vector2 p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector2 d = points[i + 1] - points[i];
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - points[i], d) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(points[i] + d * t - p));
  }
  return best;
}

// Keeps the level's list of live pieces the way the game does: each new piece is added, and
// after a destruction the destroyed entries are purged.
struct PieceList {
  std::vector<Ref<GameObject>> pieces;
  int created = 0;
  int purges = 0;

  void Watch(Rope& rope) {
    rope.pieceCreated.Add([this](GameObject* go) {
      Purge();
      pieces.emplace_back(go);
      ++created;
    });
    rope.piecesDestroyed.Add([this] {
      Purge();
      ++purges;
    });
  }
  void Purge() {
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const Ref<GameObject>& r) { return !r; }),
                 pieces.end());
  }
};

// A box outside the rope's reach that the hand goes over the top of: the rope wraps at the
// box's two right-hand corners.
class RopeOverBoxTest : public RopeTest {
 protected:
  void SetUp() override {
    box = AddBox("Box", {0, 0}, {1, 1});
    MakeRope();
    list.Watch(*rope);
    for (Vector2 p : {Vector2(2, -1), Vector2(2, 2), Vector2(-2, 2)}) MoveHand(p);
    ASSERT_EQ(rope->GetWrapPoints().size(), 2u);
  }
  GameObject* box = nullptr;
  PieceList list;
};

TEST_F(RopeOverBoxTest, PiecesAreColliderFreeChildrenThatKnowTheirStretchAndFrontWrap) {
  const std::vector<RopePiece*> pieces = rope->GetPieces();
  ASSERT_EQ(static_cast<int>(pieces.size()), rope->GetPieceCount());
  int wrappedOnBox = 0;
  float total = 0;
  for (RopePiece* piece : pieces) {
    EXPECT_EQ(piece->GetTransform()->GetParent(), anchor->GetTransform());
    EXPECT_EQ(piece->GetComponent<Collider>(), nullptr);
    EXPECT_EQ(piece->GetRope(), rope);
    EXPECT_LE(piece->GetLength(), 0.25f + 1e-5f);
    total += piece->GetLength();
    const Vector3 at = piece->GetTransform()->GetPosition();
    EXPECT_NEAR(glm::length(Vector2(at.x, at.y) - (piece->GetStart() + piece->GetEnd()) * 0.5f), 0, 1e-4f);
    if (piece->GetWrapObject() == box) ++wrappedOnBox;
  }
  EXPECT_NEAR(total, rope->GetLength(), 1e-3f);
  // Everything after the first wrap point starts on the box.
  const std::vector<Vector2> pts = rope->GetPoints();
  EXPECT_EQ(wrappedOnBox, PiecesAlong(pts[1], pts[2]) + PiecesAlong(pts[2], pts[3]));
  EXPECT_EQ(pieces.front()->GetWrapObject(), nullptr);
  EXPECT_EQ(rope->GetWrapObjects(), (std::vector<GameObject*>{box, box}));
}

TEST_F(RopeOverBoxTest, TheLevelsPieceListAlwaysMatchesTheRope) {
  EXPECT_EQ(static_cast<int>(list.pieces.size()), rope->GetPieceCount());
  MoveHand({2, 2});
  MoveHand({2, -1});
  EXPECT_GT(list.purges, 0);
  EXPECT_EQ(static_cast<int>(list.pieces.size()), rope->GetPieceCount());
  for (const Ref<GameObject>& p : list.pieces) EXPECT_TRUE(p);
}

TEST_F(RopeOverBoxTest, TheWrapHookLetsTheGameOutlineAnObstacleUntilItsFirstPieceGoes) {
  ProjectSettings::Get().AddTag("boxnormal");
  ProjectSettings::Get().AddTag("boxwraped");
  // The game's rule: the first piece to wrap a "boxnormal" obstacle marks it and takes the
  // mark back when it goes.
  struct Mark : Component {
    Ref<GameObject> obstacle;
    void OnDestroy() override {
      if (obstacle) obstacle->SetTag("boxnormal");
    }
  };
  GameObject* post = AddBox("Post", {3, -1}, {0.4f, 0.4f});
  post->SetTag("boxnormal");
  std::vector<std::string> named;
  rope->pieceWrapped.Add([&named](GameObject* piece, GameObject* obstacle) {
    named.push_back(obstacle->GetName());
    if (!obstacle->CompareTag("boxnormal")) return;
    obstacle->SetTag("boxwraped");
    piece->AddComponent<Mark>()->obstacle = obstacle;
  });
  // Off the box, out past the post and down behind it: the rope catches the post's top two
  // corners, one piece after another naming it.
  MoveHand({3, 2});
  MoveHand({4.5f, 2});
  MoveHand({4.5f, -2});
  ASSERT_EQ(rope->GetWrapObjects(), (std::vector<GameObject*>{post, post}));
  EXPECT_EQ(post->GetTag(), "boxwraped");
  int behind = 0;
  for (RopePiece* piece : rope->GetPieces()) behind += piece->GetWrapObject() == post ? 1 : 0;
  EXPECT_GT(behind, 1);
  EXPECT_GE(static_cast<int>(std::count(named.begin(), named.end(), "Post")), behind)
      << "named for every piece made behind it, some of them gone since";

  // Letting go of the second corner takes pieces that never marked it: it stays outlined.
  MoveHand({4.5f, 0});
  ASSERT_EQ(rope->GetWrapObjects(), (std::vector<GameObject*>{post}));
  EXPECT_EQ(post->GetTag(), "boxwraped");
  // Letting go of the first takes the piece that marked it.
  MoveHand({4.5f, 2});
  EXPECT_TRUE(rope->GetWrapObjects().empty());
  EXPECT_EQ(post->GetTag(), "boxnormal");
}

TEST_F(RopeOverBoxTest, CuttingTheBackDrawsTheHandBackThroughItsWrapPoints) {
  const std::vector<Vector2> path = rope->GetPoints();
  const float lastStretch = glm::length(path[3] - path[2]);
  const float total = rope->GetLength();

  // Past the top corner and halfway down the box's right side.
  EXPECT_NEAR(rope->CutBack(lastStretch + 0.5f), lastStretch + 0.5f, 1e-4f);
  EXPECT_NEAR(HandAt().x, kOut, 1e-4f);
  EXPECT_NEAR(HandAt().y, kOut - 0.5f, 1e-4f);
  EXPECT_EQ(rope->GetWrapPoints().size(), 1u);
  EXPECT_EQ(rope->GetPieceCount(), PiecesAlong(kAnchor, path[1]) + PiecesAlong(path[1], HandAt()));
  EXPECT_EQ(static_cast<int>(list.pieces.size()), rope->GetPieceCount());

  // The rest at 8 units a second, as after a win: the hand stays on the old path all the way.
  float cut = lastStretch + 0.5f;
  while (rope->GetPieceCount() > 0) {
    cut += rope->CutBack(8 * 0.02f);
    engine().Step(0.02f);
    ASSERT_LT(DistanceToPath(path, HandAt()), 1e-3f);
    ASSERT_LT(cut, total + 1);
  }
  EXPECT_NEAR(cut, total, 1e-3f);
  EXPECT_NEAR(glm::length(HandAt() - kAnchor), 0, 1e-4f);
  EXPECT_TRUE(rope->GetWrapPoints().empty());
  EXPECT_FLOAT_EQ(rope->CutBack(1), 0.0f) << "nothing left to cut";
  EXPECT_TRUE(list.pieces.empty());
}

TEST_F(RopeOverBoxTest, AnObstacleMovedOffTheMaskKeepsTheWrapsTheHandRetraces) {
  box->SetLayer(15);
  rope->layerMask = ~(1u << 15);
  engine().Step(0.02f);
  EXPECT_EQ(rope->GetWrapPoints().size(), 2u) << "the path stays for the way back";
  rope->CutBack(glm::length(rope->GetPoints()[3] - rope->GetPoints()[2]));
  EXPECT_NEAR(HandAt().x, kOut, 1e-4f);
  EXPECT_NEAR(HandAt().y, kOut, 1e-4f);
  // Swinging back lets go as before, but sweeping over it again catches nothing.
  hand->GetTransform()->SetPosition({2, 2, 0});
  engine().Step(0.02f);
  EXPECT_TRUE(rope->GetWrapPoints().empty());
  hand->GetTransform()->SetPosition({-2, 2, 0});
  engine().Step(0.02f);
  EXPECT_TRUE(rope->GetWrapPoints().empty());
}

TEST_F(RopeTest, CuttingTheFrontDrawsATravellingEndObjectAlongTheRopeToTheHand) {
  AddBox("Box", {0, 0}, {1, 1});
  GameObject* sphere = GameObject::Create("Sphere");
  sphere->GetTransform()->SetPosition({kAnchor.x, kAnchor.y, 0});
  GameObject* reel = GameObject::Create("Reel");
  hand = GameObject::Create("Hand");
  hand->GetTransform()->SetPosition({0, -3.5f, 0});
  rope = reel->AddComponent<Rope>();
  rope->front = sphere->GetTransform();
  rope->back = hand->GetTransform();
  engine().Step(0.02f);
  for (Vector2 p : {Vector2(2, -1), Vector2(2, 2), Vector2(-2, 2)}) MoveHand(p);
  const std::vector<Vector2> path = rope->GetPoints();
  ASSERT_EQ(path.size(), 4u);

  float travelled = 0;
  size_t wrapsLeft = 2;
  while (rope->GetPieceCount() > 1) {
    travelled += rope->CutFront(8 * 0.02f);
    engine().Step(0.02f);
    const Vector3 at = sphere->GetTransform()->GetPosition();
    ASSERT_LT(DistanceToPath(path, {at.x, at.y}), 1e-3f);
    // Wrap points leave the rope in order as the sphere passes them.
    ASSERT_LE(rope->GetWrapPoints().size(), wrapsLeft);
    wrapsLeft = rope->GetWrapPoints().size();
    ASSERT_EQ(HandAt(), Vector2(-2, 2)) << "the hand stays";
  }
  EXPECT_TRUE(rope->GetWrapPoints().empty());
  EXPECT_LE(glm::length(Vector2(-2, 2) - rope->GetPoints().front()), 0.25f);
  EXPECT_NEAR(travelled + rope->GetLength(),
              glm::length(path[1] - path[0]) + glm::length(path[2] - path[1]) + glm::length(path[3] - path[2]), 1e-3f);
}

TEST_F(RopeOverBoxTest, CuttingTheFrontOfARopeWithoutAFrontObjectMovesTheRopeAndKeepsThePiecesOnThePath) {
  const std::vector<Vector2> path = rope->GetPoints();
  rope->CutFront(1.5f);
  const Vector3 at = anchor->GetTransform()->GetPosition();
  EXPECT_LT(DistanceToPath(path, {at.x, at.y}), 1e-4f);
  EXPECT_NEAR(glm::length(Vector2(at.x, at.y) - kAnchor), 1.5f, 1e-4f);
  for (RopePiece* piece : rope->GetPieces()) {
    const Vector3 p = piece->GetTransform()->GetPosition();
    ASSERT_LT(DistanceToPath(path, {p.x, p.y}), 1e-4f) << "pieces are children of the moved rope";
  }
}

TEST_F(RopeOverBoxTest, WhenTheGameDestroysThePiecesTheRopeStartsAgainStraightFromItsAnchor) {
  // The game's reset: every piece destroyed, the list emptied, the hand put back at its start.
  for (RopePiece* piece : rope->GetPieces()) Destroy(piece->GetGameObject());
  list.pieces.clear();
  hand->GetTransform()->SetPosition({0, -3.5f, 0});
  const int createdBefore = list.created;
  engine().Step(0.02f);  // the pieces die at the end of this frame
  engine().Step(0.02f);  // and the rope notices at its next step
  EXPECT_TRUE(rope->GetWrapPoints().empty());
  EXPECT_EQ(rope->GetPieceCount(), PiecesAlong(kAnchor, {0, -3.5f}));
  EXPECT_EQ(static_cast<int>(list.pieces.size()), rope->GetPieceCount());
  EXPECT_GT(list.created, createdBefore);
  for (RopePiece* piece : rope->GetPieces()) EXPECT_TRUE(piece->IsAlive());
}

// Removing the rope component alone (its anchor object stays) takes every piece with it by
// the end of the frame: no orphaned pieces are left hanging under the anchor.
TEST_F(RopeOverBoxTest, ARopeRemovedOnItsOwnTakesItsPiecesAlong) {
  std::vector<Ref<GameObject>> pieces;
  for (RopePiece* piece : rope->GetPieces()) pieces.emplace_back(piece->GetGameObject());
  ASSERT_GT(pieces.size(), 10u);
  Destroy(rope);
  engine().Step(0.02f);
  EXPECT_TRUE(anchor->IsAlive());
  EXPECT_EQ(anchor->GetComponent<Rope>(), nullptr);
  int left = 0;
  for (const Ref<GameObject>& piece : pieces) left += piece ? 1 : 0;
  EXPECT_EQ(left, 0);
  EXPECT_EQ(anchor->GetTransform()->GetChildCount(), 0);
  engine().Step(0.02f);  // and nothing is made again
  EXPECT_EQ(anchor->GetTransform()->GetChildCount(), 0);
}

TEST_F(RopeOverBoxTest, ARopeStartedAgainThroughABoxIsLedRoundIt) {
  MoveHand({-0.2f, 2});
  for (RopePiece* piece : rope->GetPieces()) Destroy(piece->GetGameObject());
  engine().Step(0.02f);
  // The count notices at once; the straight line from the anchor to the hand would cross the
  // box, so it goes round the box's nearer side instead.
  EXPECT_GT(rope->GetPieceCount(), 0);
  EXPECT_FALSE(rope->GetWrapPoints().empty());
  ExpectClearOfSolids();
}

TEST_F(RopeTest, TheEndObjectsOwnCollidersAreNotObstacles) {
  AddBox("Box", {0, 0}, {1, 1});
  MakeRope();
  hand->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
  GameObject* reward = GameObject::Create("Reward", hand->GetTransform());
  reward->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
  for (Vector2 p : {Vector2(2, -1), Vector2(2, 2), Vector2(-2, 2)}) MoveHand(p);
  EXPECT_EQ(rope->GetWrapPoints().size(), 2u);
  for (GameObject* go : rope->GetWrapObjects()) EXPECT_EQ(go->GetName(), "Box");
}

TEST_F(RopeTest, TriggersAndMaskedLayersAreNotObstacles) {
  GameObject* zone = AddBox("Zone", {0, 0}, {1, 1});
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  AddBox("Glass", {3, 0}, {1, 1}, 9);
  MakeRope();
  rope->layerMask = ~(1u << 9);
  // Swing over both; neither holds the rope.
  for (Vector2 p : {Vector2(4, -1), Vector2(4, 2), Vector2(-2, 2)}) {
    hand->GetTransform()->SetPosition({p.x, p.y, 0});
    for (int i = 0; i < 2; ++i) engine().Step(0.02f);
  }
  EXPECT_TRUE(rope->GetWrapPoints().empty());
}

TEST_F(RopeTest, MovingTheAnchorWrapsAtTheFrontToo) {
  AddBox("Box", {0, 0}, {1, 1});
  MakeRope({0, -4}, {0, 4});
  engine().Step(0.02f);
  ASSERT_FALSE(rope->GetWrapPoints().empty()) << "a rope started through the box goes round it";
  const size_t before = rope->GetWrapPoints().size();
  // Swing the anchor across underneath: the rope's front end now sweeps round the box's base.
  for (Vector2 p : {Vector2(3, -4), Vector2(3, 0)}) {
    const Vector2 step = p;
    anchor->GetTransform()->SetPosition({step.x, step.y, 0});
    engine().Step(0.02f);
    ExpectClearOfSolids();
  }
  EXPECT_NE(rope->GetWrapPoints().size(), before);
  EXPECT_EQ(rope->GetPoints().front(), Vector2(3, 0));
}

TEST_F(RopeTest, ARopeWithoutABackEndStaysIdleAndSaysWhy) {
  LogCapture log;
  GameObject* go = GameObject::Create("Lonely");
  auto* lonely = go->AddComponent<Rope>();
  engine().Step(0.02f);
  engine().Step(0.02f);
  EXPECT_EQ(lonely->GetPieceCount(), 0);
  EXPECT_FLOAT_EQ(lonely->CutBack(1), 0.0f);
  EXPECT_EQ(log.Count("Rope on 'Lonely' has no back end object"), 1);
}

// A hand flung to a position that is not a number, or absurdly far, must not make pieces
// without end: the rope keeps its last shape, or stays within a bounded count.
TEST_F(RopeTest, AnEndAtANonFiniteOrAbsurdPositionNeverMakesPiecesWithoutLimit) {
  MakeRope({0, -4}, {0, 0});
  engine().Step(0.02f);
  const int straight = rope->GetPieceCount();
  ASSERT_EQ(straight, PiecesAlong({0, -4}, {0, 0}));
  LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (platform::Vector3 at :
       {platform::Vector3(nan, 0, 0), platform::Vector3(0, inf, 0), platform::Vector3(-inf, nan, 0)}) {
    hand->GetTransform()->SetPosition(at);
    engine().Step(0.02f);
    EXPECT_EQ(rope->GetPieceCount(), straight);
    for (Vector2 p : rope->GetPoints()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  EXPECT_EQ(log.Count("not a finite number; the rope keeps its last shape"), 1);
  // Back on the map, the rope follows again.
  hand->GetTransform()->SetPosition({0, 1, 0});
  engine().Step(0.02f);
  EXPECT_EQ(rope->GetPieceCount(), PiecesAlong({0, -4}, {0, 1}));
  // Far but finite: at most a thousand pieces for the one straight stretch.
  hand->GetTransform()->SetPosition({0, 1e30f, 0});
  engine().Step(0.02f);
  EXPECT_GT(rope->GetPieceCount(), 0);
  EXPECT_LE(rope->GetPieceCount(), 1000);
}

TEST(RopeDataTest, LevelDataSetsEveryRopeField) {
  Engine engine;
  Log::SetConsoleOutput(false);
  RegisterPhysicsComponents(engine.GetRegistry());
  RegisterRopeComponents(engine.GetRegistry());
  constexpr const char* kLevel = R"({
    "name": "Level",
    "children": [
      {"id": "sphere", "name": "Sphere", "position": [0, -4]},
      {"id": "hand", "name": "Hand", "position": [0, -2]},
      {"id": "reel", "name": "Reel", "components": [
        {"type": "Rope", "front": "#sphere", "back": "#hand", "pieceLength": 0.5, "maxPieceCount": 80,
         "layerMask": 1, "wrapOffset": 0.05, "lapSpacing": 0.1},
        {"type": "RopeRenderer", "rope": "#reel", "width": 0.2, "cornerRadius": 0.05, "sortingOrder": 3}]}
    ]
  })";
  std::string error;
  auto prefab = JsonPrefab::FromText(kLevel, "Level.json", &error);
  ASSERT_TRUE(prefab) << error;
  prefab->Instantiate();
  auto* r = GameObject::Find("Reel")->GetComponent<Rope>();
  auto* drawn = GameObject::Find("Reel")->GetComponent<RopeRenderer>();
  EXPECT_EQ(r->GetMaxPieceCount(), 80);
  EXPECT_EQ(r->layerMask, 1u);
  EXPECT_FLOAT_EQ(r->wrapOffset, 0.05f);
  EXPECT_EQ(r->front.Get(), GameObject::Find("Sphere")->GetTransform());
  EXPECT_EQ(drawn->rope.Get(), r);
  EXPECT_EQ(drawn->sortingOrder, 3);
  EXPECT_FLOAT_EQ(drawn->width, 0.2f);
  ASSERT_TRUE(drawn->material) << "a material of its own when none is named";
  engine.Step(0.02f);
  EXPECT_EQ(r->GetPieceCount(), 4) << "2 units at half a unit a piece";
  Log::SetConsoleOutput(true);
}

}  // namespace
