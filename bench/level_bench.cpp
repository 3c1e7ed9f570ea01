// The cost of playing a level without drawing it: one engine frame that runs exactly one fixed
// step (physics, the hand's steering, the rope following it) and one frame update (the screen,
// the character, tweens, routines), with the rope at 120 pieces and the hand moving. And the
// cost of a whole headless frame, drawing included, of a level nobody touches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/game_registration.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "data/persistent_objects.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/rope/rope.h"
#include "platform/services/reachability.h"

using namespace platform;

namespace {

// The network answer of a played level: reachable, so no warning popup interrupts it.
struct Reachable : ReachabilityService {
  NetworkReachability GetReachability() override { return NetworkReachability::ReachableViaLocalAreaNetwork; }
};

class PlayedLevel {
 public:
  PlayedLevel() {
    Log::SetConsoleOutput(false);
    Log::SetEnabled(false);
    engine_ = std::make_unique<Engine>();
    Network::service.Install(std::make_shared<Reachable>());
    game::InstallGame(*engine_);
    game::CreatePersistentObjects();
    game::DataParam::LoadInfoLevel();
    game::DataController::Get()->saveData.currentLevel = 1;  // round the crate
    engine_->GetSceneLoader().LoadNow("GamePlay", LoadSceneMode::Single);
    hand_ = game::HandControl::Get();
    rope_ = hand_->_ropeEntity.Get();
    rope_->maxPieceCount = 100000;  // before the hand starts: measure a long rope, not its reset
    engine_->StepFrames(40);
    // Wind the rope round the crate, as the level's way does.
    Press(Vector2(hand_->GetTransform()->GetPosition()));
    for (Vector2 target : {Vector2(-1.9f, -2.0f), Vector2(-1.9f, 0.9f), Vector2(1.6f, 2.0f)}) {
      for (int i = 0; i < 60; ++i) Drag(MoveTowards(finger_, target, 0.2f));
    }
    // Then set the piece length so the rope is 120 pieces long.
    rope_->pieceLength = rope_->GetLength() / 119.5f;
    engine_->Step(Time::GetFixedDeltaTime());
  }
  ~PlayedLevel() { Log::SetEnabled(true); }

  /// One frame of exactly one fixed step, the finger swaying so the hand keeps moving.
  void Frame() {
    phase_ += 0.15f;
    Drag(Vector2(1.6f + 0.3f * std::sin(phase_), 2.0f + 0.2f * std::cos(phase_)), false);
    engine_->Step(Time::GetFixedDeltaTime());
  }
  int Pieces() const { return rope_->GetPieceCount(); }

 private:
  Vector2 Screen(Vector2 world) const { return Vector2(Camera::GetMain()->WorldToScreenPoint(Vector3(world, 0))); }
  void Press(Vector2 world) {
    finger_ = world;
    engine_->QueueInput(InputEvent::PointerDown(Screen(world)));
    engine_->Step(Time::GetFixedDeltaTime());
  }
  void Drag(Vector2 world, bool step = true) {
    finger_ = world;
    engine_->QueueInput(InputEvent::PointerMove(Screen(world)));
    if (step) engine_->Step(Time::GetFixedDeltaTime());
  }

  std::unique_ptr<Engine> engine_;
  game::HandControl* hand_ = nullptr;
  Rope* rope_ = nullptr;
  Vector2 finger_{0, 0};
  float phase_ = 0;
};

void BM_LevelFrameWithLongRope(benchmark::State& state) {
  PlayedLevel level;
  for (auto _ : state) level.Frame();
  state.counters["pieces"] = level.Pieces();
}
BENCHMARK(BM_LevelFrameWithLongRope)->Unit(benchmark::kMicrosecond);

// One engine step of the first level drawn on a 1080 x 1920 offscreen surface, with no input:
// what a headless run spends per frame when nothing moves.
void BM_IdleLevelFrame(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  Log::SetEnabled(false);
  std::string error;
  auto device = SdlRenderDevice::CreateOffscreen(1080, 1920, {}, &error);
  if (!device) {
    Log::SetEnabled(true);
    state.SkipWithError(error.c_str());
    return;
  }
  {
    Engine::Settings settings;
    settings.screenWidth = 1080;
    settings.screenHeight = 1920;
    Engine engine(settings);
    engine.GetSystem<RenderSystem>().SetDevice(device.get());
    Network::service.Install(std::make_shared<Reachable>());
    game::InstallGame(engine);
    game::CreatePersistentObjects();
    game::DataParam::LoadInfoLevel();
    game::DataController::Get()->saveData.currentLevel = 1;
    engine.GetSceneLoader().LoadNow("GamePlay", LoadSceneMode::Single);
    engine.StepFrames(180);  // intro tweens done, rasters settled
    const std::uint64_t rastersBefore = device->GetStats().rasterisations;
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    // Sprites rasterised again while the level idles (the breathing character's parts).
    state.counters["rasters"] = benchmark::Counter(
        static_cast<double>(device->GetStats().rasterisations - rastersBefore), benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = static_cast<double>(device->GetStats().frameTriangles);
    state.counters["texts"] = static_cast<double>(device->GetStats().frameTexts);
  }
  Log::SetEnabled(true);
}
BENCHMARK(BM_IdleLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
