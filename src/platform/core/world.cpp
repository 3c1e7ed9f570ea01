/*
 * Owns the objects, their components and the scenes, and moves them through creation, activation,
 * frame hooks, reparenting and destruction. Activity changes are first worked out over the
 * hierarchy and only then turned into OnEnable and OnDisable calls, through Activate and
 * Deactivate. Destruction has two stages: a target is marked dead at once, but its memory is
 * released in FlushDestroys or Clear, so raw pointers in queues and running walks stay readable
 * until then. Each object's Transform is component 0, which is why the hook loops start at index
 * 1.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace platform {

World& CurrentWorld() { return Engine::Current().GetWorld(); }

// The keep-alive scene takes handle 1 and the first active scene handle 2. Handle 0 is not given
// out, so it can stand for "no scene".
World::World(RoutineScheduler& routines) : routines_(routines) {
  keepAliveScene_ = CreateScene("DontDestroyOnLoad");
  activeScene_ = CreateScene("Untitled");
}

// Clear runs hooks and uses routines_, so the scheduler must outlive the world.
World::~World() { Clear(); }

GameObject* World::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  if (parent && !parent->IsAlive()) parent = nullptr;
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->SetName(std::move(name));
  objects_.push_back(std::move(owned));

  Transform* t = transform.get();
  t->gameObject_ = go;
  t->awakeCalled_ = true;  // transforms have no hooks of their own
  go->transform_ = t;
  // Must be the first component added: the loops that start at index 1 rely on the Transform being
  // at index 0.
  go->components_.push_back(std::move(transform));

  if (parent) {
    go->sceneHandle_ = parent->GetGameObject()->sceneHandle_;
    t->parent_ = parent;
    parent->children_.push_back(t);
    // The activity is copied without any hook, as the object has no other components yet.
    go->activeInHierarchy_ = parent->GetGameObject()->activeInHierarchy_;
  } else {
    const int scene = buildTarget_ ? buildTarget_ : activeScene_;
    go->sceneHandle_ = scene;
    if (SceneData* data = FindScene(scene)) data->roots.push_back(t);
    go->activeInHierarchy_ = true;
  }
  return go;
}

// A component attached while quiet is neither awakened nor queued, even inside a construction.
// Within a construction it waits in constructed_ for EndConstruction. Otherwise it is activated
// before this returns, if its object is active.
Component* World::Attach(GameObject* go, std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = go;
  go->components_.push_back(std::move(component));
  if (quiet_) return c;
  if (constructionDepth_ > 0) {
    c->pendingConstruction_ = true;
    constructed_.push_back(c);
    return c;
  }
  if (go->activeInHierarchy_) Activate(c);
  return c;
}

void World::BeginConstruction() { ++constructionDepth_; }

void World::EndConstruction() {
  // Only the outermost end runs hooks: with two nested constructions the first call takes the
  // depth from 2 to 1 and returns, the second reaches 0 and goes on.
  if (--constructionDepth_ > 0) return;
  // Hooks may construct more; keep going until nothing new is waiting.
  while (!constructed_.empty()) {
    std::vector<Component*> batch;
    // Swapping leaves constructed_ empty, so a construction opened by a hook fills and drains its
    // own list without disturbing the batch being walked.
    batch.swap(constructed_);
    // The whole batch is released before the first hook, so an early Awake can enable or activate
    // a later component; Activate would ignore one still pending.
    for (Component* c : batch) c->pendingConstruction_ = false;
    for (Component* c : batch) {
      // Checked per component, since an earlier hook in the batch may have destroyed or
      // deactivated this one. A component on an inactive object gets its Awake when the object
      // first becomes active.
      if (c->IsAlive() && c->gameObject_->IsAlive() && c->gameObject_->activeInHierarchy_) Activate(c);
    }
  }
}

// Can be called repeatedly: the flags let Awake run once and OnEnable run only on a change from
// not live to live. Awake runs even when the component is disabled; OnEnable and the queued Start
// need enabled_.
void World::Activate(Component* c) {
  if (!c->IsAlive() || c->pendingConstruction_) return;
  GameObject* go = c->gameObject_;
  if (!c->awakeCalled_) {
    // Set before the call, so an Awake that leads back here does not run a second time.
    c->awakeCalled_ = true;
    c->Awake();
    // Awake may have destroyed the component or deactivated its object, and then OnEnable must not
    // follow.
    if (!c->IsAlive() || !go->activeInHierarchy_) return;
  }
  if (c->enabled_ && !c->live_) {
    c->live_ = true;
    c->OnEnable();
    // startQueued_ keeps a component that is disabled and enabled again before its Start from
    // being queued twice.
    if (!c->startCalled_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStarts_.push_back(c);
    }
  }
}

void World::Deactivate(Component* c) {
  // live_ pairs the hooks: OnDisable runs only for a component that has been made live by
  // Activate.
  if (c->live_) {
    c->live_ = false;
    c->OnDisable();
  }
}

void World::RefreshHierarchy(GameObject* go, std::vector<GameObject*>& changed) {
  Transform* parent = go->transform_->parent_;
  const bool now = go->activeSelf_ && (!parent || parent->GetGameObject()->activeInHierarchy_);
  // Children depend only on their own flag and this object's result, so an unchanged result ends
  // the descent. Activating A above a child B whose activeSelf_ is false records A and stops at B.
  if (now == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = now;
  changed.push_back(go);
  for (Transform* child : go->transform_->children_) RefreshHierarchy(child->GetGameObject(), changed);
}

// The object's own flag is stored even under an inactive parent; nothing changes in the hierarchy
// then, so no hook runs until the parent becomes active.
void World::SetActive(GameObject* go, bool active) {
  if (!go->IsAlive() || go->activeSelf_ == active) return;
  go->activeSelf_ = active;
  std::vector<GameObject*> changed;
  RefreshHierarchy(go, changed);
  ApplyHierarchyChange(changed);
}

void World::SetEnabled(Component* c, bool enabled) {
  if (c->enabled_ == enabled) return;
  // Stored before the early returns, so that a later Activate, at the end of a construction or
  // when the object becomes active, sees the choice.
  c->enabled_ = enabled;
  if (quiet_ || c->pendingConstruction_ || !c->IsAlive()) return;
  if (!c->gameObject_->activeInHierarchy_) return;
  if (enabled) {
    Activate(c);
  } else {
    Deactivate(c);
  }
}

// Leaves the object in no child or root list, so the caller must link it again or mark it dead.
// sceneHandle_ is kept, which lets Reparent with a null parent put it among the roots of the scene
// it was in.
void World::Detach(GameObject* go) {
  Transform* t = go->transform_;
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_ = nullptr;
  } else if (SceneData* data = FindScene(go->sceneHandle_)) {
    data->roots.erase(std::remove(data->roots.begin(), data->roots.end(), t), data->roots.end());
  }
}

void World::SetSceneRecursive(GameObject* go, int handle) {
  go->sceneHandle_ = handle;
  for (Transform* child : go->transform_->children_) SetSceneRecursive(child->GetGameObject(), handle);
}

void World::Reparent(GameObject* go, Transform* parent) {
  if (!go->IsAlive()) return;
  Detach(go);
  Transform* t = go->transform_;
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
    SetSceneRecursive(go, parent->GetGameObject()->sceneHandle_);
  } else if (SceneData* data = FindScene(go->sceneHandle_)) {
    data->roots.push_back(t);
  }
  // Moving under an inactive parent (or out from under one) changes what is live.
  std::vector<GameObject*> changed;
  RefreshHierarchy(go, changed);
  ApplyHierarchyChange(changed);
}

void World::ApplyHierarchyChange(const std::vector<GameObject*>& changed) {
  if (quiet_) return;
  for (GameObject* g : changed) {
    // Index walk: hooks may add components to the object.
    for (size_t i = 1; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // Read again for each component, because a hook may switch the object's activity during the
      // walk.
      if (g->activeInHierarchy_) {
        Activate(c);
      } else {
        Deactivate(c);
        // Deactivating an object stops its components' routines; SetEnabled(false) goes through
        // Deactivate alone and does not stop them.
        routines_.StopAll(c);
      }
    }
  }
}

// Only queues the target, which stays alive and keeps its hooks until FlushDestroys.
// destroyQueued_ makes repeated requests harmless duplicates that are dropped.
void World::Destroy(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyQueued_) return;
    go->destroyQueued_ = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    ERR_FAIL_IF(dynamic_cast<Transform*>(c), "a Transform cannot be destroyed on its own; destroy '{}' instead",
                c->gameObject_->GetName());
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
  }
  destroyQueue_.push_back(object);
}

// Runs the hooks and marks the target dead before returning, but the memory still waits for
// FlushDestroys.
void World::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  }
}

void World::Collect(GameObject* go, std::vector<GameObject*>& out) const {
  out.push_back(go);
  for (Transform* child : go->transform_->children_) Collect(child->GetGameObject(), out);
}

// Disables the whole subtree before the first OnDestroy, so no OnDestroy hook sees a sibling or
// child that is still to be disabled. Unlinking and marking dead come last, so all hooks run while
// the hierarchy is still linked.
void World::DestroyObjectNow(GameObject* go) {
  if (!go->IsAlive()) return;
  std::vector<GameObject*> subtree;
  Collect(go, subtree);
  const bool hooks = !quiet_;
  if (hooks) {
    for (GameObject* g : subtree) {
      for (size_t i = 1; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (!c->IsAlive()) continue;
        Deactivate(c);
        routines_.StopAll(c);
      }
    }
    for (GameObject* g : subtree) {
      for (size_t i = 1; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        // Without an Awake there is no OnDestroy. Clearing the flag before the call keeps a nested
        // destroy from running the hook twice.
        if (c->IsAlive() && c->awakeCalled_) {
          c->awakeCalled_ = false;
          c->OnDestroy();
        }
      }
    }
  }
  Detach(go);
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      // Covers the quiet path, which skipped the first stop, and routines started by a hook since
      // then.
      routines_.StopAll(c.get());
      c->MarkDead();
    }
    g->MarkDead();
  }
  hasDead_ = true;
}

void World::DestroyComponentNow(Component* c) {
  if (!c->IsAlive() || dynamic_cast<Transform*>(c)) return;
  if (!quiet_) {
    Deactivate(c);
    routines_.StopAll(c);
    if (c->awakeCalled_) {
      c->awakeCalled_ = false;
      c->OnDestroy();
    }
  }
  routines_.StopAll(c);
  c->MarkDead();
  hasDead_ = true;
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go || !go->IsAlive()) return;
  if (go->transform_->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent", go->GetName());
    return;
  }
  if (go->sceneHandle_ == keepAliveScene_) return;
  // Detach finds the old root list through sceneHandle_, so it has to run before the handle
  // changes.
  Detach(go);
  SetSceneRecursive(go, keepAliveScene_);
  // The lookup cannot come back null, because UnloadScene refuses the keep-alive scene.
  FindScene(keepAliveScene_)->roots.push_back(go->transform_);
}

void World::RunPendingStarts() {
  std::vector<Component*> starts;
  // Starts queued by a Start hook go to the emptied list and wait for the next call.
  starts.swap(pendingStarts_);
  for (Component* c : starts) {
    // Cleared even when Start is not run now, so a component that is disabled at this point is
    // queued again when it is next enabled.
    c->startQueued_ = false;
    if (!c->IsAlive() || c->startCalled_) continue;
    if (c->live_) {
      c->startCalled_ = true;
      c->Start();
    }
  }
}

void World::CallStartedHook(void (Component::*hook)()) {
  // Index walks: hooks may create objects and components, which join from the next walk.
  const size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* g = objects_[i].get();
    if (!g->activeInHierarchy_ || !g->IsAlive()) continue;
    // The size is read afresh, but a component that a hook adds has not had its Start, so the test
    // below passes over it.
    for (size_t j = 1; j < g->components_.size(); ++j) {
      Component* c = g->components_[j].get();
      if (c->live_ && c->startCalled_) (c->*hook)();
    }
  }
}

void World::CallFixedUpdate() { CallStartedHook(&Component::FixedUpdate); }

void World::CallUpdate() { CallStartedHook(&Component::Update); }

void World::CallLateUpdate() { CallStartedHook(&Component::LateUpdate); }

// Unlike the frame walks this does not wait for Start, so a component that becomes live on the
// current object during the walk is visited too.
void World::ForEachLive(const std::function<void(Component&)>& hook) {
  const size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* g = objects_[i].get();
    if (!g->activeInHierarchy_ || !g->IsAlive()) continue;
    for (size_t j = 1; j < g->components_.size(); ++j) {
      Component* c = g->components_[j].get();
      if (c->live_) hook(*c);
    }
  }
}

void World::FlushDestroys() {
  // OnDestroy and OnDisable hooks may queue further destroys; these are carried out in the same
  // flush.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> queue;
    queue.swap(destroyQueue_);
    for (Object* o : queue) {
      // A target may already have died with an ancestor destroyed earlier in the queue.
      if (!o->IsAlive()) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyObjectNow(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(c);
      }
    }
  }
  // During a construction the sweep is put off; hasDead_ stays set, so a later flush does it.
  if (!hasDead_ || constructionDepth_ > 0) return;
  hasDead_ = false;
  auto dead = [](Component* c) { return !c->IsAlive(); };
  // The raw pointer lists are pruned before the owners are freed, since the test reads through
  // each pointer.
  pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), dead), pendingStarts_.end());
  constructed_.erase(std::remove_if(constructed_.begin(), constructed_.end(), dead), constructed_.end());
  for (auto& go : objects_) {
    if (!go->IsAlive()) continue;
    auto& list = go->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return !c->IsAlive(); }), list.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& go) { return !go->IsAlive(); }),
                 objects_.end());
}

int World::CreateScene(const std::string& name) {
  auto data = std::make_unique<SceneData>();
  // Handles only count up, so the handle of an unloaded scene does not come to mean a newer one.
  data->handle = nextSceneHandle_++;
  data->name = name;
  const int handle = data->handle;
  scenes_.push_back(std::move(data));
  return handle;
}

// The pointer stays valid while scenes_ grows, because each entry is allocated separately; it ends
// with UnloadScene.
World::SceneData* World::FindScene(int handle) {
  for (auto& s : scenes_) {
    if (s->handle == handle) return s.get();
  }
  return nullptr;
}

const World::SceneData* World::FindScene(int handle) const {
  for (const auto& s : scenes_) {
    if (s->handle == handle) return s.get();
  }
  return nullptr;
}

bool World::IsSceneLoaded(int handle) const { return FindScene(handle) != nullptr; }

std::string World::SceneName(int handle) const {
  const SceneData* s = FindScene(handle);
  return s ? s->name : std::string();
}

// Gives the scene's own list, so edits reorder its roots. An unknown scene gets a shared list,
// emptied on each such call.
std::vector<Transform*>& World::SceneRoots(Scene scene) {
  static std::vector<Transform*> none;
  SceneData* s = FindScene(scene.GetHandle());
  if (!s) {
    none.clear();
    return none;
  }
  return s->roots;
}

std::vector<GameObject*> World::RootObjects(int handle) const {
  std::vector<GameObject*> out;
  if (const SceneData* s = FindScene(handle)) {
    for (Transform* t : s->roots) {
      if (t->IsAlive()) out.push_back(t->GetGameObject());
    }
  }
  return out;
}

void World::UnloadScene(int handle) {
  SceneData* s = FindScene(handle);
  if (!s || handle == keepAliveScene_) return;
  // A copy, because DestroyObjectNow removes each root from the scene's list during the loop.
  const std::vector<Transform*> roots = s->roots;
  for (Transform* t : roots) {
    if (t->IsAlive()) DestroyObjectNow(t->GetGameObject());
  }
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [handle](const auto& d) { return d->handle == handle; }),
                scenes_.end());
  if (activeScene_ == handle) {
    const auto loaded = LoadedScenes();
    // Falls back to the earliest loaded scene: with scenes 2 and 3 loaded, unloading an active 2
    // makes 3 active. With none left it becomes 0.
    activeScene_ = loaded.empty() ? 0 : loaded.front();
  }
  if (buildTarget_ == handle) buildTarget_ = 0;
}

std::vector<int> World::LoadedScenes() const {
  std::vector<int> out;
  for (const auto& s : scenes_) {
    if (s->handle != keepAliveScene_) out.push_back(s->handle);
  }
  return out;
}

std::vector<GameObject*> World::LoadedObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& go : objects_) {
    if (go->IsAlive() && (includeInactive || go->activeInHierarchy_)) out.push_back(go.get());
  }
  return out;
}

void World::Clear() {
  // A snapshot, since hooks may add to objects_ during the two passes.
  std::vector<GameObject*> all = LoadedObjects(true);
  for (GameObject* g : all) {
    for (size_t i = 1; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->IsAlive()) Deactivate(c);
    }
  }
  for (GameObject* g : all) {
    for (size_t i = 1; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->IsAlive() && c->awakeCalled_) {
        c->awakeCalled_ = false;
        c->OnDestroy();
      }
    }
  }
  for (auto& go : objects_) {
    for (auto& c : go->components_) {
      routines_.StopAll(c.get());
      c->MarkDead();
    }
    go->MarkDead();
  }
  // The lists of raw pointers are emptied before objects_ frees what they point to.
  pendingStarts_.clear();
  constructed_.clear();
  destroyQueue_.clear();
  objects_.clear();
  // The scenes themselves stay, so their handles remain valid with no roots.
  for (auto& s : scenes_) s->roots.clear();
}

}  // namespace platform
