#pragma once
// The engine's store of objects and scenes: creation, the lifecycle transitions of components,
// deferred and immediate destruction, and the per-frame walks that call component hooks.
// Game code uses GameObject, Component and the free functions; this class is engine use.

#include "platform/core/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
class GameObject;
class Object;
class RoutineScheduler;
class Transform;

class World {
 public:
  explicit World(RoutineScheduler& routines);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Creates an object with `transform` (already constructed); see GameObject::Create.
  GameObject* CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
  /// Attaches `component` to `go`; runs its lifecycle when the object is live.
  Component* Attach(GameObject* go, std::unique_ptr<Component> component);

  /// Within a construction (scene build, prefab instantiation) no hook runs; when the outermost
  /// construction ends, Awake and OnEnable run for every component created in it, in order.
  void BeginConstruction();
  void EndConstruction();
  bool InConstruction() const { return constructionDepth_ > 0; }
  /// While quiet (nestable), objects get no hooks at all and destroying them runs none
  /// (prefab validation builds and discards a trial instance this way).
  void PushQuiet() { ++quiet_; }
  void PopQuiet() { --quiet_; }

  void SetActive(GameObject* go, bool active);
  void SetEnabled(Component* c, bool enabled);
  void Reparent(GameObject* go, Transform* parent);

  void Destroy(Object* object);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(GameObject* go);

  // Frame walks.
  void RunPendingStarts();
  void CallFixedUpdate();
  void CallUpdate();
  void CallLateUpdate();
  /// Calls `hook` on every live component (focus, pause, quit notifications).
  void ForEachLive(const std::function<void(Component&)>& hook);
  /// Applies the destroys requested this frame and frees dead objects.
  void FlushDestroys();

  // Scenes.
  int CreateScene(const std::string& name);
  bool IsSceneLoaded(int handle) const;
  std::string SceneName(int handle) const;
  std::vector<Transform*>& SceneRoots(Scene scene);
  std::vector<GameObject*> RootObjects(int handle) const;
  /// Destroys every object of the scene now and forgets the scene.
  void UnloadScene(int handle);
  /// Loaded scenes in load order, not counting the keep-alive scene.
  std::vector<int> LoadedScenes() const;
  int ActiveScene() const { return activeScene_; }
  void SetActiveScene(int handle) { activeScene_ = handle; }
  /// Scene that new root objects join while a scene is being built (0: the active scene).
  void SetBuildTarget(int handle) { buildTarget_ = handle; }
  int KeepAliveScene() const { return keepAliveScene_; }

  /// Every object of the loaded scenes (the keep-alive scene included), in creation order.
  std::vector<GameObject*> LoadedObjects(bool includeInactive) const;
  std::size_t ObjectCount() const { return objects_.size(); }
  /// Destroys everything (engine shutdown): OnDisable and OnDestroy run while all objects exist.
  void Clear();

 private:
  struct SceneData {
    int handle = 0;
    std::string name;
    std::vector<Transform*> roots;
  };
  SceneData* FindScene(int handle);
  const SceneData* FindScene(int handle) const;
  void SetSceneRecursive(GameObject* go, int handle);
  void Activate(Component* c);
  void Deactivate(Component* c);
  void RefreshHierarchy(GameObject* go, std::vector<GameObject*>& changed);
  void ApplyHierarchyChange(const std::vector<GameObject*>& changed);
  void CallStartedHook(void (Component::*hook)());
  void Collect(GameObject* go, std::vector<GameObject*>& out) const;
  void DestroyObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void Detach(GameObject* go);

  RoutineScheduler& routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> constructed_;
  std::vector<Component*> pendingStarts_;
  std::vector<Object*> destroyQueue_;
  std::vector<std::unique_ptr<SceneData>> scenes_;
  int nextSceneHandle_ = 1;
  int activeScene_ = 0;
  int keepAliveScene_ = 0;
  int buildTarget_ = 0;
  int constructionDepth_ = 0;
  int quiet_ = 0;
  bool hasDead_ = false;
};

/// The world of the current engine.
World& CurrentWorld();

}  // namespace platform
