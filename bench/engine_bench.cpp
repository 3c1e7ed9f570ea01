// The cost of one engine frame (Engine::Step of 1/60 s) with a busy scene: components that do
// a little work in Update and timed routines that wait and resume. The frame budget this
// watches is 0.2 ms for 2,000 components and 200 routines.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/tween/tweens.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Drifts its object a little every frame, as a bobbing prop would.
class Drifter : public Component {
 public:
  float phase = 0;
  void Update() override {
    phase += Time::GetDeltaTime();
    if (phase > 1) phase -= 1;
    Vector3 p = GetTransform()->GetLocalPosition();
    p.y = phase;
    GetTransform()->SetLocalPosition(p);
  }
};

// Wakes up every `interval` seconds of game time (0: every frame) and counts.
class Waiter : public Component {
 public:
  std::int64_t wakes = 0;
  Routine Loop(float interval) {
    for (;;) {
      co_await WaitForSeconds{interval};
      ++wakes;
    }
  }
};

void BuildScene(int components, int routines, int componentsPerObject) {
  for (int i = 0; i < components; i += componentsPerObject) {
    GameObject* go = GameObject::Create("prop");
    for (int k = 0; k < componentsPerObject && i + k < components; ++k) go->AddComponent<Drifter>();
  }
  GameObject* host = GameObject::Create("routines");
  auto* waiter = host->AddComponent<Waiter>();
  for (int i = 0; i < routines; ++i) waiter->StartCoroutine(waiter->Loop(static_cast<float>(i % 10) * 0.02f));
}

void BM_EngineFrame(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  Engine engine;
  const int components = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  BuildScene(components, routines, static_cast<int>(state.range(2)));
  engine.StepFrames(2, kFrame);  // every Start has run
  for (auto _ : state) engine.Step(kFrame);
  state.counters["routines"] = static_cast<double>(engine.GetRoutines().Count());
  Log::SetConsoleOutput(true);
}

// The budgeted scene: 2,000 components (one per object) and 200 routines.
BENCHMARK(BM_EngineFrame)
    ->Args({2000, 200, 1})
    ->Args({2000, 200, 4})
    ->Args({2000, 0, 1})
    ->Args({0, 200, 1})
    ->ArgNames({"components", "routines", "perObject"})
    ->Unit(benchmark::kMicrosecond);

// What running tweens add to a frame: each moves its own object, forever.
void BM_EngineFrameWithTweens(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  Engine engine;
  const int tweens = static_cast<int>(state.range(0));
  for (int i = 0; i < tweens; ++i) {
    GameObject* go = GameObject::Create("tweened");
    Tweens::Move(go->GetTransform(), {1, 2, 0}, 0.5f + static_cast<float>(i % 7) * 0.1f).SetLoops(-1, LoopType::Yoyo);
  }
  engine.StepFrames(2, kFrame);
  for (auto _ : state) engine.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * tweens);
  Log::SetConsoleOutput(true);
}

BENCHMARK(BM_EngineFrameWithTweens)->Arg(200)->Arg(1000)->ArgName("tweens")->Unit(benchmark::kMicrosecond);

}  // namespace
