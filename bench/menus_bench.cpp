// The cost of one frame of the menu's level list with a thousand rows while it scrolls: the
// recycling list re-fills the rows that come into view from their slots' records.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_registration.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "data/persistent_objects.h"
#include "menus/menu_controller.h"
#include "menus/select_level.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/services/reachability.h"
#include "platform/ui/recycling_scroll_list.h"

using namespace platform;

namespace {

struct Reachable : ReachabilityService {
  NetworkReachability GetReachability() override { return NetworkReachability::ReachableViaLocalAreaNetwork; }
};

void BM_LevelListScrollFrame(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  Log::SetEnabled(false);
  auto engine = std::make_unique<Engine>();
  Network::service.Install(std::make_shared<Reachable>());
  game::InstallGame(*engine);
  game::CreatePersistentObjects();
  game::CreateLevel catalogue;
  for (int n = 0; n < 3000; ++n) catalogue.info.push_back({n + 1, n % 20 + 1});
  game::DataParam::createLevel = catalogue;
  game::DataController::Get()->maxLevel = 3000;
  engine->GetSceneLoader().LoadNow("Taptoplay", LoadSceneMode::Single);
  engine->StepFrames(2);  // the menu prepares its list when it starts
  auto list = game::MenuController::instance.Get()->selectLevel.As<game::SelectLevel>();
  list->OpenMe();
  engine->StepFrames(2);
  float position = 1;
  for (auto _ : state) {
    // About a screenful per frame: every frame brings in new rows.
    position -= 0.003f;
    if (position < 0) position = 1;
    list->scroller->SetNormalizedPosition(position);
    engine->StepFrames(1);
  }
  engine.reset();
  Log::SetEnabled(true);
}
BENCHMARK(BM_LevelListScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
