// The main-thread cost of opening a screen over the main one: Manager::Add, the additive
// load of the pop-up's scene, its shield and canvas set-up and its show animation to the end,
// measured beside the cost of the same frames with nothing opening. The counter
// "push_ms_beside_frames" is what one push adds; it should stay under 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "navigation/manager.h"
#include "navigation/navigation_module.h"
#include "navigation/sample_controllers.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"
#include "platform/ui/ui_module.h"

namespace {

// A pop-up's run: four frames of waiting, then 0.283 s; 30 frames at 60 a second cover it.
constexpr int kFramesPerTransition = 30;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ScreenPushWithTransition(benchmark::State& state) {
  platform::Log::SetConsoleOutput(false);
  platform::Engine engine;
  platform::RegisterRenderComponents(engine.GetRegistry());
  platform::RegisterUiComponents(engine.GetRegistry());
  game::RegisterNavigationComponents(engine.GetRegistry());
  game::RegisterNavigationSampleScenes();
  game::Manager::Load("DTop");
  engine.StepSeconds(2);
  double idle = 0;
  double pushed = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game::Manager::Add("DPopup", std::string("Popup1"));
    engine.StepFrames(kFramesPerTransition);
    pushed += Seconds(start);
    state.PauseTiming();
    game::Manager::Close();
    engine.StepFrames(kFramesPerTransition);
    const auto idleStart = std::chrono::steady_clock::now();
    engine.StepFrames(kFramesPerTransition);
    idle += Seconds(idleStart);
    state.ResumeTiming();
  }
  if (game::Manager::stackCount() != 1) state.SkipWithError("the pop-ups did not close");
  const double iterations = static_cast<double>(state.iterations());
  state.counters["push_ms_beside_frames"] = (pushed - idle) / iterations * 1000.0;
  state.counters["frames_ms"] = idle / iterations * 1000.0;
  platform::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_ScreenPushWithTransition)->Unit(benchmark::kMillisecond);

}  // namespace
