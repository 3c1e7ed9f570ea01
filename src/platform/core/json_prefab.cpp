/*
 * Turns JSON text into a tree of checked nodes and builds game objects from that tree on demand.
 * FromFile reads the text and holds the path in the load chain while FromText parses it and makes
 * one trial build. BuildInto works in two passes: Create makes objects and components, then
 * ApplyFields writes the component fields. The object and field set on a PrefabContext tell its
 * messages where a problem lies. Problems travel as ContentError, which FromText turns into an
 * error text, BuildInto rethrows after removing what it built, and Build logs.
 */
#include "platform/core/json_prefab.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_check.h"
#include "platform/core/prefab_guard.h"
#include "platform/core/project_settings.h"

namespace platform {

// One object as Parse leaves it. A Json member that stays null means its key was absent, and
// Create then leaves that property as it is.
struct JsonPrefab::Node {
  struct ComponentSpec {
    const ComponentType* type = nullptr;
    // Holds the whole component entry, including "type" and "enabled", so ApplyFields has to step
    // over those two keys.
    Json fields;
  };
  std::string path;  // object path for messages
  std::string id;
  std::string name;
  bool hasName = false;
  Json tag, layer, active, position, rotation, scale, rect;
  const ComponentType* transformType = nullptr;
  std::vector<ComponentSpec> components;
  std::vector<Node> children;
  std::shared_ptr<Prefab> prefab;
};

namespace {

// Parse refuses a key that is not in this set, so a new node key must be added here as well as
// read there.
const std::set<std::string> kNodeKeys = {"id",       "name",  "tag",  "layer",      "active",   "position",
                                         "rotation", "scale", "rect", "components", "children", "prefab"};

struct Parser {
  ComponentRegistry& registry;
  PrefabContext& ctx;

  // Checks one object and its children recursively, parent before child. Depth starts at 1 for the
  // root, so a tree of exactly kDeepestObjectNesting levels passes and the next level fails.
  JsonPrefab::Node Parse(const Json& j, const std::string& parentPath, const std::string& fallbackName, int depth = 1) {
    JsonPrefab::Node node;
    if (!j.is_object()) {
      ctx.SetObject(parentPath);
      ctx.Fail("expects each object as a JSON object");
    }
    if (depth > kDeepestObjectNesting) {
      ctx.SetObject(parentPath);
      ctx.Fail("nests objects more than " + std::to_string(kDeepestObjectNesting) + " deep");
    }
    // The name is settled before the other checks so that their messages can show the path. A name
    // that is not a text uses the fallback here and is refused below.
    node.hasName = j.contains("name");
    node.name = node.hasName && j["name"].is_string() ? j["name"].get<std::string>() : fallbackName;
    node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    ctx.SetObject(node.path);
    ctx.SetField("", "");
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!kNodeKeys.count(it.key())) ctx.Fail("has the unknown key '" + it.key() + "'");
    }
    if (node.hasName && !j["name"].is_string()) ctx.Fail("expects \"name\" as a text");
    if (j.contains("id")) {
      if (!j["id"].is_string() || j["id"].get<std::string>().empty()) ctx.Fail("expects \"id\" as a text");
      node.id = j["id"].get<std::string>();
    }
    if (j.contains("tag")) {
      node.tag = j["tag"];
      if (!node.tag.is_string()) ctx.Fail("expects \"tag\" as a text");
      if (!ProjectSettings::Get().IsTag(node.tag.get<std::string>())) {
        ctx.Fail("uses the tag '" + node.tag.get<std::string>() + "', which is not defined");
      }
    }
    if (j.contains("layer")) {
      node.layer = j["layer"];
      if (node.layer.is_string()) {
        if (ProjectSettings::Get().NameToLayer(node.layer.get<std::string>()) < 0) {
          ctx.Fail("uses the layer '" + node.layer.get<std::string>() + "', which is not defined");
        }
      } else if (!node.layer.is_number_integer() || node.layer.get<int>() < 0 || node.layer.get<int>() > 31) {
        ctx.Fail("expects \"layer\" as a layer name or a number 0..31");
      }
    }
    if (j.contains("active")) {
      node.active = j["active"];
      if (!node.active.is_boolean()) ctx.Fail("expects \"active\" as true or false");
    }
    if (j.contains("position")) node.position = j["position"];
    if (j.contains("rotation")) node.rotation = j["rotation"];
    if (j.contains("scale")) node.scale = j["scale"];
    if (j.contains("rect")) {
      node.rect = j["rect"];
      node.transformType = registry.Find("RectTransform");
      if (!node.transformType || !node.transformType->isTransform)
        ctx.Fail("uses \"rect\", but no RectTransform is registered");
      if (!node.rect.is_object()) ctx.Fail("expects \"rect\" as an object of RectTransform fields");
      for (auto it = node.rect.begin(); it != node.rect.end(); ++it) {
        if (!node.transformType->fields.count(it.key()))
          ctx.Fail("sets the unknown RectTransform field '" + it.key() + "'");
      }
    }
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) ctx.Fail("expects \"prefab\" as a resource path");
      const std::string path = j["prefab"].get<std::string>();
      // Asked before loading, so a prefab that is still being loaded further up the chain is
      // refused instead of being entered again.
      if (const std::string why = PrefabLoadChain::WhyNotLoad(path); !why.empty()) ctx.Fail(why);
      std::string error;
      node.prefab = Resources::Cache().Load<Prefab>(path, &error);
      if (!node.prefab && error.empty()) ctx.Fail("uses the missing prefab '" + path + "'");
      if (!node.prefab) ctx.Fail("uses the prefab '" + path + "', which cannot be loaded (" + error + ")");
      if (!node.hasName) node.name = node.prefab->GetRootName();
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) ctx.Fail("expects \"components\" as a list");
      for (const Json& c : j["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          ctx.Fail("expects each component as {\"type\": name, fields...}");
        }
        const std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = registry.Find(typeName);
        if (!type) ctx.Fail("uses the unknown component type '" + typeName + "'");
        // A type without add can still patch a component that a prefab already has, so it passes
        // here when the node has a prefab, and Create checks that the component exists.
        if (!type->add && !type->isTransform && !j.contains("prefab")) {
          ctx.Fail("uses '" + typeName + "', a base type that cannot be added on its own");
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
          if (it.key() == "type") continue;
          if (it.key() == "enabled") {
            if (!it.value().is_boolean()) ctx.Fail("expects \"enabled\" of '" + typeName + "' as true or false");
            continue;
          }
          // Only the key is checked here; the value is read during a build, first in the trial
          // build of FromText.
          if (!type->fields.count(it.key()))
            ctx.Fail("sets the unknown field '" + it.key() + "' of '" + typeName + "'");
        }
        node.components.push_back({type, c});
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) ctx.Fail("expects \"children\" as a list");
      int index = 0;
      for (const Json& child : j["children"]) {
        // The index counts named children too: in a list whose first child is named and second is
        // not, the second falls back to "GameObject1".
        node.children.push_back(Parse(child, node.path, "GameObject" + std::to_string(index++), depth + 1));
      }
    }
    return node;
  }
};

// A component whose fields are still to be written. The node and spec pointers refer into the
// prefab's node tree, which must stay unchanged until ApplyFields is done.
struct Pending {
  const JsonPrefab::Node* node;
  const JsonPrefab::Node::ComponentSpec* spec;
  Component* component;
};

struct Builder {
  PrefabContext& ctx;
  std::vector<Pending> pending;

  // Makes the object, its components and then its children. The topmost object is stored in the
  // shared reference first, so BuildInto can destroy the partial tree even when Create throws
  // before returning.
  GameObject* Create(const JsonPrefab::Node& node, Transform* parent, GameObject*& first) {
    ctx.SetObject(node.path);
    ctx.SetField("", "");
    GameObject* go = nullptr;
    if (node.prefab) {
      // A JSON prefab reports its inner ids under this node's id; without an id, null is passed
      // and they stay private to it. For other prefabs only the root is registered.
      if (auto* json = dynamic_cast<const JsonPrefab*>(node.prefab.get())) {
        go = json->BuildInto(parent, node.id.empty() ? nullptr : &ctx, node.id);
      } else {
        go = node.prefab->BuildInCurrentConstruction(parent);
        if (!node.id.empty()) ctx.AddId(node.id, go);
      }
      if (!go) ctx.Fail("could not build its prefab");
      go->SetName(node.name);
      if (!first) first = go;
    } else {
      std::unique_ptr<Transform> transform =
          node.transformType ? node.transformType->makeTransform() : std::make_unique<Transform>();
      go = CurrentWorld().CreateObject(node.name, parent, std::move(transform));
      if (!first) first = go;
      if (!node.id.empty()) ctx.AddId(node.id, go);
    }
    ctx.SetObject(node.path);
    if (!node.tag.is_null()) go->SetTag(node.tag.get<std::string>());
    if (!node.layer.is_null()) {
      go->SetLayer(node.layer.is_string() ? ProjectSettings::Get().NameToLayer(node.layer.get<std::string>())
                                          : node.layer.get<int>());
    }
    Transform* t = go->GetTransform();
    if (!node.position.is_null()) {
      Vector3 p;
      FieldCodec<Vector3>::Read(node.position, p, ctx);
      t->SetLocalPosition(p);
    }
    if (!node.rotation.is_null()) t->SetLocalAngle(detail::ReadNumber(node.rotation, ctx));
    if (!node.scale.is_null()) {
      Vector3 s(1);
      // One number scales x and y alone: 2 gives (2, 2, 1). A list of two, such as [2, 3], gives
      // (2, 3, 1).
      if (node.scale.is_number()) {
        const float v = detail::ReadNumber(node.scale, ctx);
        s = Vector3(v, v, 1);
      } else {
        FieldCodec<Vector3>::Read(node.scale, s, ctx);
        if (node.scale.size() == 2) s.z = 1;
      }
      t->SetLocalScale(s);
    }
    if (!node.rect.is_null()) {
      const ComponentType* rectType = node.transformType ? node.transformType : ctx.Registry().Find("RectTransform");
      if (!rectType || !rectType->find(go)) ctx.Fail("sets \"rect\" on an object without a RectTransform");
      for (auto it = node.rect.begin(); it != node.rect.end(); ++it) {
        ctx.SetField("RectTransform", it.key());
        rectType->fields.at(it.key())(*t, it.value(), ctx);
      }
      ctx.SetField("", "");
    }
    for (const auto& spec : node.components) {
      Component* c = nullptr;
      if (spec.type->isTransform) {
        c = spec.type->find(go);
        if (!c) ctx.Fail("sets '" + spec.type->name + "' fields on an object whose transform is not one");
      } else {
        // On a prefab's object an entry patches the component that find returns and adds one only
        // if there is none. On a plain object each entry adds its own.
        if (node.prefab) c = spec.type->find(go);
        if (!c && !spec.type->add) ctx.Fail("patches '" + spec.type->name + "', which its prefab does not have");
        if (!c) c = spec.type->add(go);
      }
      // Fields wait until the whole tree exists, so a field may refer to an object that is created
      // later and its id is already in the context.
      pending.push_back({&node, &spec, c});
    }
    for (const auto& child : node.children) Create(child, t, first);
    if (!node.active.is_null()) go->SetActive(node.active.get<bool>());
    return go;
  }

  void ApplyFields() {
    for (const Pending& p : pending) {
      ctx.SetObject(p.node->path);
      for (auto it = p.spec->fields.begin(); it != p.spec->fields.end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled") continue;
        ctx.SetField(p.spec->type->name, it.key());
        p.spec->type->fields.at(it.key())(*p.component, it.value(), ctx);
      }
      // Applied after the component's other fields, whatever its place in the JSON.
      if (p.spec->fields.contains("enabled")) p.component->SetEnabled(p.spec->fields["enabled"].get<bool>());
    }
    ctx.SetField("", "");
  }
};

}  // namespace

JsonPrefab::~JsonPrefab() = default;

std::shared_ptr<JsonPrefab> JsonPrefab::FromFile(const std::string& file, const std::string& path, std::string* error) {
  std::string text;
  if (!ResourceCache::ReadFile(file, text)) {
    if (error) *error = file + ": cannot be read";
    return nullptr;
  }
  // Stays in the chain until FromText returns, which covers both the nested loads in Parse and the
  // trial build.
  const PrefabLoadChain::Entry loading(path);
  return FromText(text, file, error);
}

std::shared_ptr<JsonPrefab> JsonPrefab::FromText(const std::string& text, const std::string& file, std::string* error) {
  ComponentRegistry& registry = Engine::Current().GetRegistry();
  PrefabContext ctx(registry, file);
  std::shared_ptr<JsonPrefab> prefab(new JsonPrefab());
  prefab->file_ = file;
  try {
    Json doc;
    try {
      doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
      ctx.Fail(std::string("is not valid JSON: ") + e.what());
    }
    // An unnamed root takes the file name without folder and last extension: "rooms/hall.json"
    // gives "hall".
    const size_t slash = file.find_last_of('/');
    std::string stem = slash == std::string::npos ? file : file.substr(slash + 1);
    if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem = stem.substr(0, dot);
    Parser parser{registry, ctx};
    prefab->root_ = std::make_unique<Node>(parser.Parse(doc, "", stem));
    prefab->rootName_ = prefab->root_->name;
  } catch (const ContentError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  // A trial build, with no hooks, finds bad references, component kinds and resources now.
  World& world = CurrentWorld();
  world.PushQuiet();
  // Keeps the message so that PopQuiet still runs after a ContentError and before the return.
  std::string trialError;
  try {
    GameObject* trial = prefab->BuildInto(nullptr, nullptr, "");
    world.DestroyImmediate(trial);
  } catch (const ContentError& e) {
    trialError = e.what();
  }
  world.PopQuiet();
  if (!trialError.empty()) {
    if (error) *error = trialError;
    return nullptr;
  }
  return prefab;
}

GameObject* JsonPrefab::BuildInto(Transform* parent, PrefabContext* outer, const std::string& prefix) const {
  // Each build has its own context, so ids of separate instances do not mix.
  PrefabContext ctx(Engine::Current().GetRegistry(), file_);
  Builder builder{ctx, {}};
  GameObject* first = nullptr;
  try {
    GameObject* root = builder.Create(*root_, parent, first);
    builder.ApplyFields();
    // Ids reach the outer context only after the fields are applied. With the prefix "door", an
    // inner id "handle" becomes "door/handle", and each further level of nesting adds its own
    // prefix in front.
    if (outer) {
      outer->AddId(prefix, root);
      for (const auto& [id, go] : ctx.Ids()) outer->AddId(prefix + "/" + id, go);
    }
    return root;
  } catch (const ContentError&) {
    if (first) CurrentWorld().DestroyImmediate(first);
    throw;
  }
}

GameObject* JsonPrefab::Build(Transform* parent) const {
  try {
    return BuildInto(parent, nullptr, "");
  } catch (const ContentError& e) {
    Log::Error("{}", e.what());
    return nullptr;
  }
}

}  // namespace platform
