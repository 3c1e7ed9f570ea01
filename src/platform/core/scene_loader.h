#pragma once
// The scene machinery behind SceneManager: builders by name, queued and asynchronous loads,
// unloads, and the loaded/unloaded notifications.

#include "platform/core/scene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class World;
struct TimeState;

class SceneLoader {
 public:
  SceneLoader(World& world, const TimeState& time);

  void Register(const std::string& name, SceneManager::Builder builder);
  bool IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

  /// Queues a load for the end of the frame.
  void LoadScene(const std::string& name, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  /// Loads at once (app start-up, tests); returns the new scene or an invalid handle.
  Scene LoadNow(const std::string& name, LoadSceneMode mode);

  /// Completes the asynchronous loads and unloads that may complete this frame.
  void ProcessAsync();
  /// Applies the loads queued by LoadScene.
  void ApplyQueued();
  bool HasPendingWork() const { return !queued_.empty() || !async_.empty(); }

  Event<Scene, LoadSceneMode> loaded;
  Event<Scene> unloaded;

 private:
  struct Pending {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
    bool unload = false;
    Scene scene;
    std::int64_t frame = 0;
  };
  void Finish(AsyncOperation& op);

  World& world_;
  const TimeState& time_;
  std::map<std::string, SceneManager::Builder> builders_;
  std::vector<Pending> queued_;
  std::vector<Pending> async_;
};

}  // namespace platform
