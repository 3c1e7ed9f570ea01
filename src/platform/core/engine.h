#pragma once
// The engine: owns the objects, scenes, routines, clocks, input and the optional systems
// (physics, rendering, tweens, interface events) and steps them in a fixed frame order:
//   input and app events -> fixed steps (FixedUpdate, physics, contacts, fixed waits)
//   -> scene-load completions -> interface events -> Update -> timed routines -> tweens
//   -> LateUpdate -> deferred destroys -> queued scene loads -> render.
// Creating an Engine makes it current and resets every registered static; one at a time.

#include "platform/core/input_state.h"
#include "platform/core/project_settings.h"
#include "platform/core/resource_root.h"
#include "platform/core/routine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

class ComponentRegistry;
class PreferenceStore;
class ResourceCache;
class SceneLoader;

/// An optional part of the frame loop. Systems are created on first use (GetSystem) and run
/// in creation order within each phase.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// After FixedUpdate, once per fixed step of `dt` seconds (physics and contacts).
  virtual void FixedStep(float /*dt*/) {}
  /// After scene loads, before Update (interface events).
  virtual void BeforeUpdate() {}
  /// After timed routines, before LateUpdate (tweens).
  virtual void AfterRoutines() {}
  /// Last in the frame.
  virtual void Render() {}
};

/// Size and density of the screen the game draws on.
struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 160;
};

/// Screen size in pixels and density.
class Screen {
 public:
  static int GetWidth();
  static int GetHeight();
  static float GetDpi();
  /// The window or headless surface changed size.
  static void SetSize(int width, int height);
};

/// The one seeded source of random numbers, so runs can be replayed.
class Random {
 public:
  /// An integer in [min, maxExclusive).
  static int Range(int min, int maxExclusive);
  /// A float in [min, max].
  static float Range(float min, float max);
  /// A float in [0, 1].
  static float Value();
  static void Seed(std::uint32_t seed);
};

/// Facts about the running application.
class Application {
 public:
  /// The version string, "1.0" for example.
  static std::string GetVersion();
  /// True while the engine runs its frame loop (always, in this engine).
  static bool IsPlaying() { return true; }
  /// Asks the window loop to end after this frame.
  static void Quit();
};

class Engine {
 public:
  struct Settings {
    /// Resource root (text assets, prefabs, sprites, clips); by default the one found next to
    /// the program.
    std::string assetsDir = DefaultResourceRoot();
    std::uint32_t seed = 20261223;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 160;
  };

  Engine();
  explicit Engine(Settings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine in use; asserts that one exists.
  static Engine& Current();
  static bool HasCurrent();

  /// Runs one frame that took `realSeconds` of real time.
  void Step(float realSeconds);
  /// Runs `frames` frames of `frameSeconds` each (the headless driver's fixed frame time).
  void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
  /// Runs frames of `frameSeconds` until `seconds` of real time have passed.
  void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);

  /// Queues an input or app event for the start of the next frame.
  void QueueInput(InputEvent event);
  /// Runs `task` on the main thread at the start of the next frame; callable from any thread
  /// (posts to MainThreadQueue::Main()).
  void PostToMainThread(std::function<void()> task);
  /// Notifies every live component that the app is quitting and asks the loop to end.
  void Quit();
  bool IsQuitRequested() const { return quitRequested_; }

  World& GetWorld() { return *world_; }
  RoutineScheduler& GetRoutines() { return *routines_; }
  TimeState& GetTimeState() { return time_; }
  InputState& GetInput() { return input_; }
  ScreenState& GetScreen() { return screen_; }
  SceneLoader& GetSceneLoader() { return *scenes_; }
  ResourceCache& GetResources() { return *resources_; }
  ComponentRegistry& GetRegistry() { return *registry_; }
  PreferenceStore& GetPreferences() { return *preferences_; }
  /// Replaces the preferences store (the app installs the file store; tests an in-memory one).
  void SetPreferences(std::unique_ptr<PreferenceStore> store);
  ProjectSettings& GetProjectSettings() { return projectSettings_; }
  std::mt19937& GetRandom() { return random_; }
  const Settings& GetSettings() const { return settings_; }

  /// The system of type T, created on first use with `T(Engine&)`.
  template <class T>
  T& GetSystem();
  /// The system of type T if it exists, else null.
  template <class T>
  T* FindSystem() const;

 private:
  void ApplyEvents();
  void RunMainThreadTasks();
  void ForEachSystem(const std::function<void(EngineSystem&)>& phase);

  Settings settings_;
  TimeState time_;
  InputState input_;
  ScreenState screen_;
  ProjectSettings projectSettings_;
  std::mt19937 random_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneLoader> scenes_;
  std::unique_ptr<ResourceCache> resources_;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<PreferenceStore> preferences_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
  std::vector<InputEvent> events_;
  bool quitRequested_ = false;
};

template <class T>
T& Engine::GetSystem() {
  if (T* existing = FindSystem<T>()) return *existing;
  auto system = std::make_unique<T>(*this);
  T* raw = system.get();
  systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
  return *raw;
}

template <class T>
T* Engine::FindSystem() const {
  for (const auto& [type, system] : systems_) {
    if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
  }
  return nullptr;
}

}  // namespace platform
