// The cost of one fixed step of the wrapping rope against simulating the same rope as a Box2D
// chain. The room holds 40 posts (boxes and circles) in a 5 x 8 grid; the hand winds a rope of
// 120 pieces (30 units) through it, then sways at full speed (0.3 units a step) in an open
// lane. The chain is 120 revolute-jointed links laid along the same path among the same posts,
// its last link held by the swaying hand.
//
// BM_RopeStep        one Rope::Step: follow the hand, sweep, check the segments, place pieces
// BM_RopeFrameWithHandCollider  a whole engine frame with the hand carrying a collider (the
//                    physics world changes every step, so every segment is checked again)
// BM_Box2DChainStep  one b2World::Step of the chain (8 velocity, 3 position iterations)
// BM_RopeVsChain     both in the same iterations; counters rope_ns, chain_ns and ratio
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/rope/rope.h"
#include "platform/rope/rope_piece.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpeed = 15.0f;
constexpr int kPieces = 120;

struct Post {
  Vector2 center;
  bool round;
};

std::vector<Post> Posts() {
  std::vector<Post> posts;
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 5; ++col) {
      posts.push_back(
          {{-2.4f + 1.2f * static_cast<float>(col), -4.2f + 1.2f * static_cast<float>(row)}, (row + col) % 2 == 1});
    }
  }
  return posts;
}

// The room, the rope wound through it, and the hand's sway.
class RopeRoom {
 public:
  /// With `handCollider` the hand carries a collider, as in the game: the physics world then
  /// changes every step and the rope re-checks every segment.
  explicit RopeRoom(bool handCollider = false) {
    Log::SetConsoleOutput(false);
    engine_ = std::make_unique<Engine>();
    for (const Post& p : Posts()) {
      GameObject* go = GameObject::Create("Post");
      go->GetTransform()->SetPosition({p.center.x, p.center.y, 0});
      if (p.round) {
        go->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
      } else {
        go->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
      }
    }
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->GetTransform()->SetPosition({-3.3f, -6, 0});
    hand_ = GameObject::Create("Hand");
    hand_->GetTransform()->SetPosition({-3.3f, -5.5f, 0});
    if (handCollider) hand_->AddComponent<CircleCollider2D>()->SetRadius(0.15f);
    rope_ = anchor->AddComponent<Rope>();
    rope_->back = hand_->GetTransform();

    // Serpentine through the lanes between the rows until the rope is long enough.
    std::vector<Vector2> path{{3.0f, -4.8f}};
    for (int lane = 0; lane < 8; ++lane) {
      const float y = -3.6f + 1.2f * static_cast<float>(lane);
      const float far = lane % 2 == 0 ? -3.0f : 3.0f;
      path.push_back({-far, y});
      path.push_back({far, y});
    }
    for (const Vector2& target : path) {
      while (rope_->GetPieceCount() < kPieces && !Approximately(At(), target)) {
        const Vector2 next = MoveTowards(At(), target, kSpeed * kStep);
        hand_->GetTransform()->SetPosition({next.x, next.y, 0});
        engine_->Step(kStep);
      }
      if (rope_->GetPieceCount() >= kPieces) break;
    }
    // Sway on an arc round the last pivot, so the rope sweeps every step but keeps its length.
    const std::vector<Vector2>& pts = rope_->GetPoints();
    pivot_ = pts[pts.size() - 2];
    const Vector2 arm = At() - pivot_;
    radius_ = glm::length(arm);
    baseAngle_ = std::atan2(arm.y, arm.x);
    swing_ = 0.5f * kSpeed * kStep / radius_;
  }

  ~RopeRoom() {
    engine_.reset();
    Log::SetConsoleOutput(true);
  }

  Vector2 At() const {
    const Vector3 p = hand_->GetTransform()->GetPosition();
    return {p.x, p.y};
  }

  /// The hand's next place on its sway: alternately either side of where it started.
  Vector2 NextSway() {
    flip_ = !flip_;
    const float a = baseAngle_ + (flip_ ? swing_ : -swing_);
    return pivot_ + radius_ * Vector2(std::cos(a), std::sin(a));
  }

  void StepRope(const Vector2& handAt) {
    hand_->GetTransform()->SetPosition({handAt.x, handAt.y, 0});
    rope_->Step();
  }

  /// A whole engine frame of one fixed step: physics (sync, Box2D step, contacts) and the rope.
  void StepFrame(const Vector2& handAt) {
    hand_->GetTransform()->SetPosition({handAt.x, handAt.y, 0});
    engine_->Step(kStep);
  }

  Rope& GetRope() { return *rope_; }

 private:
  std::unique_ptr<Engine> engine_;
  GameObject* hand_ = nullptr;
  Rope* rope_ = nullptr;
  Vector2 pivot_{0, 0};
  float radius_ = 1;
  float baseAngle_ = 0;
  float swing_ = 0;
  bool flip_ = false;
};

// The same rope as a chain of bodies, laid along the rope's pieces among the same posts.
class Chain {
 public:
  explicit Chain(Rope& rope) : world_(b2Vec2(0, 0)) {
    for (const Post& p : Posts()) {
      b2BodyDef def;
      def.position.Set(p.center.x, p.center.y);
      b2Body* body = world_.CreateBody(&def);
      if (p.round) {
        b2CircleShape circle;
        circle.m_radius = 0.2f;
        body->CreateFixture(&circle, 0);
      } else {
        b2PolygonShape box;
        box.SetAsBox(0.2f, 0.2f);
        body->CreateFixture(&box, 0);
      }
    }
    const std::vector<RopePiece*> pieces = rope.GetPieces();
    b2BodyDef anchorDef;
    anchorDef.position.Set(pieces.front()->GetStart().x, pieces.front()->GetStart().y);
    b2Body* previous = world_.CreateBody(&anchorDef);
    for (RopePiece* piece : pieces) {
      const Vector2 a = piece->GetStart();
      const Vector2 b = piece->GetEnd();
      const Vector2 mid = (a + b) * 0.5f;
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(mid.x, mid.y);
      def.angle = std::atan2(b.y - a.y, b.x - a.x);
      def.linearDamping = 0.5f;
      b2Body* link = world_.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(std::max(piece->GetLength() * 0.5f, 0.02f), 0.025f);
      link->CreateFixture(&shape, 1);
      b2RevoluteJointDef joint;
      joint.Initialize(previous, link, b2Vec2(a.x, a.y));
      world_.CreateJoint(&joint);
      previous = link;
    }
    b2BodyDef handDef;
    handDef.type = b2_kinematicBody;
    handDef.position.Set(pieces.back()->GetEnd().x, pieces.back()->GetEnd().y);
    hand_ = world_.CreateBody(&handDef);
    b2RevoluteJointDef grip;
    grip.Initialize(previous, hand_, hand_->GetPosition());
    world_.CreateJoint(&grip);
    links_ = static_cast<int>(pieces.size());
  }

  void Step(const Vector2& handAt) {
    const b2Vec2 to(handAt.x, handAt.y);
    hand_->SetLinearVelocity((1.0f / kStep) * (to - hand_->GetPosition()));
    world_.Step(kStep, 8, 3);
  }

  int Links() const { return links_; }

 private:
  b2World world_;
  b2Body* hand_ = nullptr;
  int links_ = 0;
};

void BM_RopeStep(benchmark::State& state) {
  RopeRoom room;
  const int pieces = room.GetRope().GetPieceCount();
  for (auto _ : state) room.StepRope(room.NextSway());
  state.counters["pieces"] = static_cast<double>(room.GetRope().GetPieceCount());
  state.counters["wraps"] = static_cast<double>(room.GetRope().GetWrapPoints().size());
  if (room.GetRope().GetPieceCount() != pieces) state.SkipWithError("the sway changed the rope's length");
}
BENCHMARK(BM_RopeStep);

void BM_RopeFrameWithHandCollider(benchmark::State& state) {
  RopeRoom room(true);
  for (auto _ : state) room.StepFrame(room.NextSway());
  state.counters["pieces"] = static_cast<double>(room.GetRope().GetPieceCount());
}
BENCHMARK(BM_RopeFrameWithHandCollider);

void BM_Box2DChainStep(benchmark::State& state) {
  RopeRoom room;
  Chain chain(room.GetRope());
  for (auto _ : state) chain.Step(room.NextSway());
  state.counters["links"] = chain.Links();
}
BENCHMARK(BM_Box2DChainStep);

void BM_RopeVsChain(benchmark::State& state) {
  RopeRoom room;
  Chain chain(room.GetRope());
  using Clock = std::chrono::steady_clock;
  Clock::duration ropeTime{};
  Clock::duration chainTime{};
  for (auto _ : state) {
    const Vector2 at = room.NextSway();
    const auto t0 = Clock::now();
    room.StepRope(at);
    const auto t1 = Clock::now();
    chain.Step(at);
    const auto t2 = Clock::now();
    ropeTime += t1 - t0;
    chainTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double ropeNs = std::chrono::duration<double, std::nano>(ropeTime).count() / n;
  const double chainNs = std::chrono::duration<double, std::nano>(chainTime).count() / n;
  state.counters["rope_ns"] = ropeNs;
  state.counters["chain_ns"] = chainNs;
  state.counters["ratio"] = ropeNs > 0 ? chainNs / ropeNs : 0;
}
BENCHMARK(BM_RopeVsChain);

}  // namespace
