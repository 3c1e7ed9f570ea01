#pragma once
// Scenes: named sets of root objects built by registered builders, loaded singly (replacing
// everything not marked to survive) or additively, at once or asynchronously.

#include "platform/core/event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

enum class LoadSceneMode { Single, Additive };

/// A handle to a loaded scene; stays comparable after the scene is unloaded.
class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int GetHandle() const { return handle_; }
  /// True while the scene is loaded.
  bool IsValid() const;
  bool IsLoaded() const { return IsValid(); }
  /// The scene's name; empty for an invalid handle.
  std::string GetName() const;
  /// Root objects in order.
  std::vector<GameObject*> GetRootGameObjects() const;
  int GetRootCount() const;

  friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

 private:
  int handle_ = 0;
};

/// A scene load or unload in progress.
class AsyncOperation {
 public:
  /// While false, a load stops at progress 0.9 and the scene is not activated.
  bool allowSceneActivation = true;
  bool IsDone() const { return done_; }
  /// 0 at the start, 0.9 when loaded but held back, 1 when done.
  float GetProgress() const { return progress_; }
  /// Raised once when the operation is done.
  Event<> completed;

 private:
  friend class SceneLoader;
  bool done_ = false;
  float progress_ = 0;
};

/// The scene functions of the current engine.
class SceneManager {
 public:
  /// Creates the scene's objects; runs with the new scene as the target of root objects.
  using Builder = std::function<void()>;

  /// Registers (or replaces) the builder of scene `name`.
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  /// Loads at the end of this frame. Unknown names are logged and ignored.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  /// Starts loading; the scene is activated in a later frame once `allowSceneActivation` holds.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  /// Destroys the scene's objects in a later frame.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  /// The first loaded scene with `name`, or an invalid handle.
  static Scene GetSceneByName(const std::string& name);
  /// Loaded scenes, not counting the one that holds objects kept across loads.
  static int GetSceneCount();
  static Scene GetSceneAt(int index);
  /// Raised after a scene's objects have woken, before their Start.
  static Event<Scene, LoadSceneMode>& SceneLoaded();
  /// Raised after a scene's objects have been destroyed.
  static Event<Scene>& SceneUnloaded();
};

}  // namespace platform
