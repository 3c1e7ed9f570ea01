/*
 * Implements the parts of GameObject that need the world, the project settings or a complete
 * Transform. Creation, activation, attachment and destruction are handed to the current world,
 * while tag and layer are checked and stored here. The searches walk the world's loaded objects,
 * and the hierarchy helpers serve the component templates in the header.
 */
#include "platform/core/game_object.h"

#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace platform {

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CurrentWorld().CreateObject(std::move(name), parent, std::make_unique<Transform>());
}

GameObject::~GameObject() = default;

void GameObject::SetTag(const std::string& tag) {
  if (!ProjectSettings::Get().IsTag(tag)) {
    Log::Error("Tag '{}' is not defined; '{}' keeps the tag '{}'", tag, GetName(), tag_);
    return;
  }
  tag_ = tag;
}

void GameObject::SetLayer(int layer) {
  // Refused values leave the old layer in place: 31 is accepted, 32 is logged and ignored.
  if (layer < 0 || layer > 31) {
    Log::Error("Layer {} is outside 0..31; '{}' keeps layer {}", layer, GetName(), layer_);
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) { CurrentWorld().SetActive(this, active); }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  return CurrentWorld().Attach(this, std::move(component));
}

std::vector<Component*> GameObject::GetAllComponents() const {
  std::vector<Component*> out;
  for (const auto& c : components_) {
    // Unlike GetComponent, this does not test destroyQueued_, so a component that is queued but
    // still alive is listed.
    if (c->IsAlive()) out.push_back(c.get());
  }
  return out;
}

// Returns a copy of the child list, so callers iterate over a snapshot and not over the
// transform's own children.
std::vector<GameObject*> GameObject::ChildObjects() const {
  std::vector<GameObject*> out;
  for (int i = 0; i < transform_->GetChildCount(); ++i) out.push_back(transform_->GetChild(i)->GetGameObject());
  return out;
}

GameObject* GameObject::ParentObject() const {
  Transform* parent = transform_->GetParent();
  return parent ? parent->GetGameObject() : nullptr;
}

GameObject* GameObject::Find(const std::string& name) {
  // Passing false leaves out inactive objects, and with equal names the first in the world's order
  // wins.
  for (GameObject* go : CurrentWorld().LoadedObjects(false)) {
    if (go->GetName() == name) return go;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : CurrentWorld().LoadedObjects(false)) {
    if (go->tag_ == tag) out.push_back(go);
  }
  return out;
}

void Destroy(Object* object) { CurrentWorld().Destroy(object); }

void DestroyImmediate(Object* object) { CurrentWorld().DestroyImmediate(object); }

// A component stands for the object it sits on; null or an object of another kind matches neither
// cast and is ignored.
void DontDestroyOnLoad(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    CurrentWorld().DontDestroyOnLoad(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    CurrentWorld().DontDestroyOnLoad(c->GetGameObject());
  }
}

}  // namespace platform
