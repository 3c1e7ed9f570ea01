/*
 * Runs the frame loop and backs the static Time, Screen and Random calls with the state of the one
 * current engine. Step advances the clocks first, then takes in posted tasks and queued events,
 * catches up on fixed steps, and only then runs the per-frame phases, with destroys flushed before
 * rendering. Systems are called between those phases through ForEachSystem. The static calls that
 * use engine state go through Engine::Current, so they need a live Engine; within a fixed step,
 * Time::GetTime and Time::GetDeltaTime answer from the fixed clock.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/preferences.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/core/statics.h"

namespace platform {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : Engine(Settings{}) {}

// Registered statics and queued main-thread tasks are cleared before any subsystem is built, so
// they do not carry over from a previous engine. World is built on the scheduler and SceneLoader
// on World, which fixes the order of creation.
Engine::Engine(Settings settings) : settings_(std::move(settings)), random_(settings_.seed) {
  assert(!g_current && "only one Engine may exist at a time");
  g_current = this;
  Statics::ResetAll();
  MainThreadQueue::Main().Clear();
  screen_.width = settings_.screenWidth;
  screen_.height = settings_.screenHeight;
  screen_.dpi = settings_.dpi;
  routines_ = std::make_unique<RoutineScheduler>(time_);
  world_ = std::make_unique<World>(*routines_);
  scenes_ = std::make_unique<SceneLoader>(*world_, time_);
  resources_ = std::make_unique<ResourceCache>(settings_.assetsDir);
  registry_ = std::make_unique<ComponentRegistry>();
  preferences_ = std::make_unique<MemoryPreferenceStore>();
}

Engine::~Engine() {
  // Hooks run while every object and system still exists; then the systems go.
  world_->Clear();
  routines_->Clear();
  systems_.clear();
  world_.reset();
  routines_.reset();
  g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no Engine exists");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::SetPreferences(std::unique_ptr<PreferenceStore> store) { preferences_ = std::move(store); }

void Engine::QueueInput(InputEvent event) { events_.push_back(std::move(event)); }

void Engine::PostToMainThread(std::function<void()> task) { MainThreadQueue::Main().Post(std::move(task)); }

void Engine::RunMainThreadTasks() { MainThreadQueue::Main().Drain(); }

void Engine::Quit() {
  if (quitRequested_) return;
  // Set before the hooks run, so a Quit made from inside OnApplicationQuit returns at once instead
  // of notifying everyone again.
  quitRequested_ = true;
  world_->ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

void Engine::ApplyEvents() {
  input_.BeginFrame();
  std::vector<InputEvent> events;
  // Taking the list first lets a handler queue events while this loop runs: they land in the
  // emptied events_ and wait for the next frame.
  events.swap(events_);
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::Focus: world_->ForEachLive([&e](Component& c) { c.OnApplicationFocus(e.flag); }); break;
      case InputEvent::Type::Pause: world_->ForEachLive([&e](Component& c) { c.OnApplicationPause(e.flag); }); break;
      case InputEvent::Type::Quit: Quit(); break;
      default: input_.Apply(e); break;
    }
  }
}

void Engine::Step(float realSeconds) {
  TimeState& t = time_;
  realSeconds = std::max(realSeconds, 0.0f);
  t.frameCount++;
  t.unscaledDeltaTime = realSeconds;
  t.unscaledTime += realSeconds;
  t.realtime += realSeconds;
  // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a 0.5 second frame
  // moves scaled time by 0.2 but unscaled time by 0.5.
  t.deltaTime = std::min(realSeconds, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;

  // Tasks come before events, so input queued by a task is still applied in this frame.
  RunMainThreadTasks();
  ApplyEvents();
  world_->RunPendingStarts();

  // Fixed steps catch up with scaled time; a time scale of 0 runs none.
  t.fixedAccumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  // With a step of 0.02 and 0.05 accumulated, two steps run and about 0.01 is left for later
  // frames. The 1e-9 slack keeps rounding from delaying a step that is due, and a step of zero is
  // skipped since it would never use up the accumulator.
  while (step > 0 && t.fixedAccumulator + 1e-9 >= step) {
    t.fixedAccumulator -= step;
    t.fixedTime += step;
    t.fixedStepCount++;
    t.inFixedStep = true;
    world_->CallFixedUpdate();
    ForEachSystem([&](EngineSystem& system) { system.FixedStep(t.fixedDeltaTime); });
    routines_->StepFixed();
    t.inFixedStep = false;
    world_->RunPendingStarts();
  }

  scenes_->ProcessAsync();
  world_->RunPendingStarts();
  ForEachSystem([&](EngineSystem& system) { system.BeforeUpdate(); });
  world_->CallUpdate();
  routines_->StepFrame();
  ForEachSystem([&](EngineSystem& system) { system.AfterRoutines(); });
  world_->CallLateUpdate();
  world_->FlushDestroys();
  scenes_->ApplyQueued();
  world_->FlushDestroys();
  ForEachSystem([&](EngineSystem& system) { system.Render(); });
}

// The size is read again on each pass, so a system added during a phase also gets that phase.
void Engine::ForEachSystem(const std::function<void(EngineSystem&)>& phase) {
  // By index: a system may create another one (on first use) during its own phase.
  for (size_t i = 0; i < systems_.size(); ++i) phase(*systems_[i].second);
}

void Engine::StepFrames(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void Engine::StepSeconds(float seconds, float frameSeconds) {
  // Whole frames only, so the end can be overshot: 0.1 seconds in frames of 0.04 runs three.
  // frameSeconds must be above zero, or realtime never reaches the end.
  const double end = time_.realtime + seconds - 1e-6;
  while (time_.realtime < end) Step(frameSeconds);
}

// ---- facades --------------------------------------------------------------------------------

namespace {
TimeState& Clock() { return Engine::Current().GetTimeState(); }
}  // namespace

float Time::GetTime() {
  const TimeState& t = Clock();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::GetDeltaTime() {
  const TimeState& t = Clock();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::GetUnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::GetUnscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::GetRealtimeSinceStartup() { return static_cast<float>(Clock().realtime); }
float Time::GetFixedTime() { return static_cast<float>(Clock().fixedTime); }
float Time::GetFixedDeltaTime() { return Clock().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { Clock().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::GetTimeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) { Clock().timeScale = std::max(scale, 0.0f); }
std::int64_t Time::GetFrameCount() { return Clock().frameCount; }
int Time::GetTargetFrameRate() { return Clock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Clock().targetFrameRate = fps; }
float Time::GetMaximumDeltaTime() { return Clock().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { Clock().maximumDeltaTime = std::max(seconds, 0.0001f); }

int Screen::GetWidth() { return Engine::Current().GetScreen().width; }
int Screen::GetHeight() { return Engine::Current().GetScreen().height; }
float Screen::GetDpi() { return Engine::Current().GetScreen().dpi; }
void Screen::SetSize(int width, int height) {
  ScreenState& s = Engine::Current().GetScreen();
  s.width = std::max(width, 1);
  s.height = std::max(height, 1);
}

int Random::Range(int min, int maxExclusive) {
  // An empty or reversed range gives min without drawing, so the random sequence does not advance.
  // The distribution below includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
  return dist(Engine::Current().GetRandom());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> dist(min, max);
  return dist(Engine::Current().GetRandom());
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::Seed(std::uint32_t seed) { Engine::Current().GetRandom().seed(seed); }

std::string Application::GetVersion() { return REELHAND_VERSION; }

void Application::Quit() { Engine::Current().Quit(); }

}  // namespace platform
