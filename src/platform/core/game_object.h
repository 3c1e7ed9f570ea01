#pragma once
// A named object in a scene: a tag, a layer, an active flag, a Transform and the components
// attached to it. Objects are owned by the engine; code holds them as raw pointers within a
// frame and as Ref<GameObject> beyond it.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
class Transform;
class World;

class GameObject final : public Object {
 public:
  /// Creates an active object with a plain Transform, under `parent` (or a root of the active
  /// scene, or of the scene being built). The engine owns it.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  /// Creates an object whose transform is a `TransformT` (for example a RectTransform).
  template <class TransformT>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  Transform* GetTransform() const { return transform_; }
  Scene GetScene() const { return Scene(sceneHandle_); }

  const std::string& GetTag() const { return tag_; }
  /// Sets the tag; an unknown tag is an error and leaves the tag unchanged.
  void SetTag(const std::string& tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  /// Layer 0..31.
  int GetLayer() const { return layer_; }
  void SetLayer(int layer);

  /// Activates or deactivates this object; children follow in the hierarchy.
  void SetActive(bool active);
  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }

  /// Adds a component; on an active object its Awake and OnEnable run at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  /// The first component that is a T, or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// This object's or a descendant's first T, depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object's or an ancestor's first T.
  template <class T>
  T* GetComponentInParent() const;
  /// Every live component, in the order added (the Transform first).
  std::vector<Component*> GetAllComponents() const;

  /// The first active object with `name` in the loaded scenes, or null.
  static GameObject* Find(const std::string& name);
  /// The first object carrying a T in the loaded scenes, or null.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  /// The objects with `tag`, active ones only.
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Transform;
  GameObject() = default;
  Component* AttachComponent(std::unique_ptr<Component> component);
  // Non-template hierarchy walks, so this header does not need Transform complete.
  std::vector<GameObject*> ChildObjects() const;
  GameObject* ParentObject() const;

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  int sceneHandle_ = 0;
};

/// Destroys an object or component at the end of the current frame; its children go with it.
void Destroy(Object* object);
/// Destroys now: hooks run and Refs read null at once; memory is freed at the end of the frame.
void DestroyImmediate(Object* object);
/// Keeps a root object (or the object of a component) alive across single-mode scene loads.
void DontDestroyOnLoad(Object* object);

}  // namespace platform

namespace platform {

template <class TransformT>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
  return CurrentWorld().CreateObject(std::move(name), parent, std::make_unique<TransformT>());
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
  return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsAlive() && !c->destroyQueued_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->IsAlive() && !c->destroyQueued_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : ChildObjects()) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (GameObject* child : ChildObjects()) {
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->ParentObject()) {
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  for (GameObject* go : CurrentWorld().LoadedObjects(includeInactive)) {
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* go : CurrentWorld().LoadedObjects(includeInactive)) {
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace platform

#include "platform/core/transform.h"  // so users of GameObject see its Transform complete
