// "Hello level": how the engine's pieces fit. Components are registered with the fields data
// may set; a level is a JSON prefab that wires objects together by "#id"; a scene builder
// instantiates it; the frame loop moves things in fixed steps, a timed routine waits in game
// time and a scene load ends the level.
#include <gtest/gtest.h>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

using namespace platform;

namespace {

// Walks toward its target at `speed` units per second, once per fixed step.
class Walker : public Component {
 public:
  float speed = 1;
  Ref<Transform> target;

  void FixedUpdate() override {
    Transform* t = GetTransform();
    t->SetPosition(MoveTowards(t->GetPosition(), target->GetPosition(), speed * Time::GetDeltaTime()));
  }
  static void Reflect(TypeBuilder<Walker>& t) { t.Field("speed", &Walker::speed).Field("target", &Walker::target); }
};

// Notices the walker arriving, waits half a second of game time, then moves on.
class Goal : public Component {
 public:
  Ref<Walker> walker;
  bool reached = false;

  void Update() override {
    if (reached || !Approximately(walker->GetTransform()->GetPosition(), GetTransform()->GetPosition())) return;
    reached = true;
    StartCoroutine(Celebrate());
  }
  Routine Celebrate() {
    Log::Info("goal reached at {:.2f}s", Time::GetTime());
    co_await WaitForSeconds{0.5f};
    SceneManager::LoadScene("Result");
  }
  static void Reflect(TypeBuilder<Goal>& t) { t.Field("walker", &Goal::walker); }
};

constexpr const char* kLevel = R"({
  "name": "Level1",
  "children": [
    {"id": "goal", "name": "Goal", "position": [3, 0], "components": [{"type": "Goal", "walker": "#hand"}]},
    {"id": "hand", "name": "Hand", "components": [{"type": "Walker", "speed": 6, "target": "#goal"}]}
  ]
})";

TEST(HelloLevelTest, AHandWalksToTheGoalAndTheLevelEnds) {
  Engine engine;
  Log::SetConsoleOutput(false);
  LogCapture log;

  // 1. What data may build.
  engine.GetRegistry().Add<Walker>("Walker");
  engine.GetRegistry().Add<Goal>("Goal");

  // 2. The level template, and the scenes.
  std::string error;
  std::shared_ptr<Prefab> level = JsonPrefab::FromText(kLevel, "Level1.json", &error);
  ASSERT_TRUE(level) << error;
  SceneManager::Register("GamePlay", [level] { level->Instantiate(); });
  SceneManager::Register("Result", [] { GameObject::Create("ResultPanel"); });

  // 3. Play: 3 units at 6 units per second is half a second, then half a second of waiting.
  engine.GetSceneLoader().LoadNow("GamePlay", LoadSceneMode::Single);
  Ref<GameObject> hand(GameObject::Find("Hand"));
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->GetTransform()->GetParent()->GetGameObject()->GetName(), "Level1(Clone)");
  engine.StepSeconds(0.6f);
  EXPECT_TRUE(GameObject::Find("Goal")->GetComponent<Goal>()->reached);
  EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "GamePlay");
  engine.StepSeconds(0.5f);
  EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Result");
  EXPECT_FALSE(hand);  // the level went with its scene
  EXPECT_TRUE(log.Contains("goal reached at 0.5"));
  Log::SetConsoleOutput(true);
}

}  // namespace
