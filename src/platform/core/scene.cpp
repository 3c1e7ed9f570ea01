/*
 * Takes scene load and unload requests and carries them out at set points of a frame. LoadScene
 * requests wait for ApplyQueued and asynchronous ones for ProcessAsync; both kinds of load end in
 * LoadNow, which unloads, creates, builds and then notifies. SceneManager only forwards to the
 * current engine's loader or world, and a Scene is just a number looked up in that world.
 */
#include "platform/core/scene.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"

namespace platform {

bool Scene::IsValid() const { return Engine::HasCurrent() && CurrentWorld().IsSceneLoaded(handle_); }

std::string Scene::GetName() const { return Engine::HasCurrent() ? CurrentWorld().SceneName(handle_) : std::string(); }

// There is no HasCurrent test here, unlike in IsValid and GetName, so an engine must exist when
// this is called.
std::vector<GameObject*> Scene::GetRootGameObjects() const { return CurrentWorld().RootObjects(handle_); }

int Scene::GetRootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

SceneLoader::SceneLoader(World& world, const TimeState& time) : world_(world), time_(time) {}

void SceneLoader::Register(const std::string& name, SceneManager::Builder builder) {
  builders_[name] = std::move(builder);
}

void SceneLoader::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '{}' cannot be loaded: no scene of that name is registered", name);
    return;
  }
  // Only the name is kept: LoadNow looks the builder up again, so one re-registered before the
  // queue is applied is the one that runs.
  queued_.push_back({name, mode, nullptr, false, {}, time_.frameCount});
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!IsRegistered(name)) {
    Log::Error("Scene '{}' cannot be loaded: no scene of that name is registered", name);
    // Callers must test for null, since an unknown name gives no operation to wait on.
    return nullptr;
  }
  async_.push_back({name, mode, op, false, {}, time_.frameCount});
  return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::UnloadSceneAsync(Scene scene) {
  ERR_FAIL_IF_V(!scene.IsValid(), nullptr, "the scene is not loaded");
  auto op = std::make_shared<AsyncOperation>();
  // The name and mode only fill their fields, as ProcessAsync reads just the scene, operation and
  // frame of an unload.
  async_.push_back({scene.GetName(), LoadSceneMode::Additive, op, true, scene, time_.frameCount});
  return op;
}

Scene SceneLoader::LoadNow(const std::string& name, LoadSceneMode mode) {
  auto builder = builders_.find(name);
  if (builder == builders_.end()) {
    Log::Error("Scene '{}' cannot be loaded: no scene of that name is registered", name);
    return {};
  }
  // The old scenes go before the new one is created, so the new handle cannot be among those
  // unloaded. Listeners of `unloaded` get a handle that is good for comparing, not for reading
  // objects.
  if (mode == LoadSceneMode::Single) {
    for (int handle : world_.LoadedScenes()) {
      world_.UnloadScene(handle);
      unloaded.Invoke(Scene(handle));
    }
  }
  const int handle = world_.CreateScene(name);
  // An additive load becomes active only when no scene is (handle 0). This comes before the
  // builder runs, so the builder already sees the choice.
  if (mode == LoadSceneMode::Single || world_.ActiveScene() == 0) world_.SetActiveScene(handle);
  world_.BeginConstruction();
  world_.SetBuildTarget(handle);
  builder->second();
  world_.SetBuildTarget(0);
  world_.EndConstruction();
  // Raised last, so listeners find the scene built and the build target cleared.
  loaded.Invoke(Scene(handle), mode);
  return Scene(handle);
}

void SceneLoader::Finish(AsyncOperation& op) {
  // Both values are set before the event, so a listener that reads IsDone or GetProgress sees the
  // finished state.
  op.done_ = true;
  op.progress_ = 1.0f;
  op.completed.Invoke();
}

void SceneLoader::ProcessAsync() {
  // Work started in this frame completes in a later one, as loading takes time.
  for (size_t i = 0; i < async_.size();) {
    Pending& p = async_[i];
    // A request made in frame 10 is skipped in frame 10 and handled from frame 11 on. This also
    // passes over requests that callbacks add during this walk, so the loop ends.
    if (p.frame >= time_.frameCount) {
      ++i;
      continue;
    }
    if (p.unload) {
      // What is needed is copied out first, because `p` refers into the vector and erase
      // invalidates it. The entry is gone before any callback can add to async_, and `i` stays put
      // because the next entry has moved into its place.
      auto op = p.operation;
      const Scene scene = p.scene;
      async_.erase(async_.begin() + static_cast<long>(i));
      // An earlier single load may already have unloaded the scene; the operation still finishes,
      // so nobody waits on it forever.
      if (scene.IsValid()) {
        world_.UnloadScene(scene.GetHandle());
        unloaded.Invoke(scene);
      }
      Finish(*op);
      continue;
    }
    // A held load stays in the list and is looked at again on each pass, without blocking the
    // entries behind it.
    if (!p.operation->allowSceneActivation) {
      p.operation->progress_ = 0.9f;
      ++i;
      continue;
    }
    auto op = p.operation;
    const std::string name = p.name;
    const LoadSceneMode mode = p.mode;
    async_.erase(async_.begin() + static_cast<long>(i));
    LoadNow(name, mode);
    Finish(*op);
    // A single load replaced everything; the remaining list is still valid to walk.
  }
}

void SceneLoader::ApplyQueued() {
  std::vector<Pending> queue;
  // Swapping leaves queued_ empty, so a LoadScene call made by a builder or listener waits for the
  // next ApplyQueued instead of changing the list being walked.
  queue.swap(queued_);
  for (const Pending& p : queue) LoadNow(p.name, p.mode);
}

namespace {
SceneLoader& Loader() { return Engine::Current().GetSceneLoader(); }
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { Loader().Register(name, std::move(builder)); }
bool SceneManager::IsRegistered(const std::string& name) { return Loader().IsRegistered(name); }
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { Loader().LoadScene(name, mode); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  return Loader().LoadSceneAsync(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) { return Loader().UnloadSceneAsync(scene); }
Scene SceneManager::GetActiveScene() { return Scene(CurrentWorld().ActiveScene()); }

bool SceneManager::SetActiveScene(Scene scene) {
  if (!scene.IsValid() || scene.GetHandle() == CurrentWorld().KeepAliveScene()) return false;
  CurrentWorld().SetActiveScene(scene.GetHandle());
  return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
  for (int handle : CurrentWorld().LoadedScenes()) {
    if (CurrentWorld().SceneName(handle) == name) return Scene(handle);
  }
  return {};
}

int SceneManager::GetSceneCount() { return static_cast<int>(CurrentWorld().LoadedScenes().size()); }

Scene SceneManager::GetSceneAt(int index) {
  const auto scenes = CurrentWorld().LoadedScenes();
  return index >= 0 && index < static_cast<int>(scenes.size()) ? Scene(scenes[static_cast<size_t>(index)]) : Scene();
}

Event<Scene, LoadSceneMode>& SceneManager::SceneLoaded() { return Loader().loaded; }
Event<Scene>& SceneManager::SceneUnloaded() { return Loader().unloaded; }

}  // namespace platform
