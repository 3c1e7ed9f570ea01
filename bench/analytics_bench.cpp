// The cost on the main thread of one analytics event with both local services installed: the
// checks and the hand-over to the store's worker thread, which writes to SQLite off the frame.
// The budget this watches is 20 µs per event.
#include <benchmark/benchmark.h>

#include <memory>

#include "analytics/my_firebase.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/local_analytics.h"

using namespace platform;

namespace {

void BM_LevelEventToBothServices(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  Engine engine;
  EventQueueOptions options;  // an in-memory store, no upload address
  auto& main = MainAnalytics::service.Install(std::make_shared<LocalAnalytics>(options));
  auto& secondary = SecondaryAnalytics::service.Install(std::make_shared<LocalSecondaryAnalytics>(options));
  secondary.Initialize();
  game::MyFirebase::fireBaseInitDone = true;
  int level = 1;
  for (auto _ : state) {
    game::MyFirebase::PLAY_LEVEL_EVENT(level);
    level = level % 500 + 1;
  }
  state.SetItemsProcessed(state.iterations());
  main.Queue().WaitIdle(std::chrono::seconds(30));
  secondary.Queue().WaitIdle(std::chrono::seconds(30));
}
BENCHMARK(BM_LevelEventToBothServices)->Unit(benchmark::kMicrosecond);

void BM_AdEventWithRecord(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  Engine engine;
  EventQueueOptions options;
  auto& main = MainAnalytics::service.Install(std::make_shared<LocalAnalytics>(options));
  auto& secondary = SecondaryAnalytics::service.Install(std::make_shared<LocalSecondaryAnalytics>(options));
  secondary.Initialize();
  game::MyFirebase::fireBaseInitDone = true;
  for (auto _ : state) game::MyFirebase::SUM_INTER_ALL_GAME_SUCCESS("Next");
  state.SetItemsProcessed(state.iterations());
  main.Queue().WaitIdle(std::chrono::seconds(30));
  secondary.Queue().WaitIdle(std::chrono::seconds(30));
}
BENCHMARK(BM_AdEventWithRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
