#pragma once
// Components from data. ComponentRegistry maps a type name to a factory, the fields a prefab
// may set and the methods an interface event may call; JsonPrefab reads prefab JSON into
// objects. A component registers itself with an optional static `Reflect(TypeBuilder<T>&)`:
//
//   static void Reflect(platform::TypeBuilder<HandControl>& t) {
//     t.Field("countNeedToWin", &HandControl::countNeedToWin).Method("ClearAllRope", &HandControl::ClearAllRope);
//   }
//   registry.Add<HandControl>("HandControl");
//
// Prefab JSON: an object node has "id", "name", "tag", "layer", "active", "position",
// "rotation" (degrees about z), "scale", "rect" (RectTransform fields), "components" (each
// {"type": name, "enabled": bool, field: value...}), "children" and "prefab" (a sub-prefab to
// instantiate; its "components" then patch the instance's components of the same type).
// "#id" refers to another object of the same file; "#instance/inner" reaches into a sub-prefab.
// Unknown types, fields, tags, layers, references or resources are errors naming the file and
// the object.

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/number_check.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::json;

/// Bad content: thrown inside the prefab loader and reported by it, never out of it.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ComponentRegistry;

/// What a field reader needs: the objects of the prefab by id and where errors are.
class PrefabContext {
 public:
  PrefabContext(ComponentRegistry& registry, std::string file) : registry_(registry), file_(std::move(file)) {}

  /// The object named by `ref` ("#id"); fails on anything else.
  GameObject* Resolve(const Json& ref);
  void AddId(const std::string& id, GameObject* go);
  bool HasId(const std::string& id) const { return ids_.count(id) > 0; }
  const std::map<std::string, GameObject*>& Ids() const { return ids_; }
  /// Stops the load with a message naming the file, object and field.
  [[noreturn]] void Fail(const std::string& message) const;
  void SetObject(std::string path) { object_ = std::move(path); }
  void SetField(std::string component, std::string field) {
    component_ = std::move(component);
    field_ = std::move(field);
  }
  ComponentRegistry& Registry() { return registry_; }
  const std::string& File() const { return file_; }

 private:
  ComponentRegistry& registry_;
  std::string file_;
  std::string object_;
  std::string component_;
  std::string field_;
  std::map<std::string, GameObject*> ids_;
};

/// Reads one field value from JSON: `static void Read(const Json&, T&, PrefabContext&)`.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
/// A number of sane size (see number_check.h); anything else fails with the field named.
double ReadWideNumber(const Json& j, PrefabContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& out, PrefabContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expects true or false");
    out = j.get<bool>();
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& out, PrefabContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("expects a whole number");
    if (j.is_number_unsigned() ? !FitsInteger<T>(j.get<std::uint64_t>()) : !FitsInteger<T>(j.get<std::int64_t>())) {
      ctx.Fail("expects a whole number that fits its field, not " + j.dump());
    }
    out = j.get<T>();
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& out, PrefabContext& ctx) {
    out = static_cast<T>(detail::ReadWideNumber(j, ctx));
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& out, PrefabContext& ctx) {
    if (!j.is_string()) ctx.Fail("expects a text");
    out = j.get<std::string>();
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& out, PrefabContext& ctx) {
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<int>());
      return;
    }
    if constexpr (requires { EnumNames<E>::names; }) {
      if (j.is_string()) {
        const std::string name = j.get<std::string>();
        for (size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
          if (name == EnumNames<E>::names[i]) {
            out = static_cast<E>(i);
            return;
          }
        }
        ctx.Fail("has no value named '" + name + "'");
      }
    }
    ctx.Fail("expects an enumeration value");
  }
};

namespace detail {
float ReadNumber(const Json& j, PrefabContext& ctx);
}

template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& j, Vector2& out, PrefabContext& ctx) {
    if (!j.is_array() || j.size() != 2) ctx.Fail("expects [x, y]");
    out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx)};
  }
};

template <>
struct FieldCodec<Vector3> {
  static void Read(const Json& j, Vector3& out, PrefabContext& ctx) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) ctx.Fail("expects [x, y] or [x, y, z]");
    out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx), j.size() == 3 ? detail::ReadNumber(j[2], ctx) : 0.0f};
  }
};

template <>
struct FieldCodec<Vector4> {
  static void Read(const Json& j, Vector4& out, PrefabContext& ctx) {
    if (!j.is_array() || j.size() != 4) ctx.Fail("expects [x, y, z, w]");
    out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx), detail::ReadNumber(j[2], ctx),
           detail::ReadNumber(j[3], ctx)};
  }
};

template <>
struct FieldCodec<Rect> {
  static void Read(const Json& j, Rect& out, PrefabContext& ctx) {
    if (!j.is_array() || j.size() != 4) ctx.Fail("expects [x, y, width, height]");
    out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx), detail::ReadNumber(j[2], ctx),
           detail::ReadNumber(j[3], ctx)};
  }
};

template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& out, PrefabContext& ctx);
};

template <>
struct FieldCodec<Quaternion> {
  static void Read(const Json& j, Quaternion& out, PrefabContext& ctx) { out = RotationZ(detail::ReadNumber(j, ctx)); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& out, PrefabContext& ctx) {
    if (!j.is_array()) ctx.Fail("expects a list");
    out.clear();
    out.reserve(j.size());
    for (const Json& item : j) {
      T value{};
      FieldCodec<T>::Read(item, value, ctx);
      out.push_back(std::move(value));
    }
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& out, PrefabContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    GameObject* go = ctx.Resolve(j);
    if constexpr (std::is_same_v<T, GameObject>) {
      out = go;
    } else if constexpr (std::is_base_of_v<Transform, T>) {
      T* t = dynamic_cast<T*>(go->GetTransform());
      if (!t) ctx.Fail("'" + j.get<std::string>() + "' has no transform of the expected kind");
      out = t;
    } else {
      T* c = go->GetComponent<T>();
      if (!c) ctx.Fail("'" + j.get<std::string>() + "' has no component of the expected type");
      out = c;
    }
  }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(const Json& j, std::shared_ptr<T>& out, PrefabContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail("expects a resource path");
    std::string error;
    out = Resources::Cache().Load<T>(j.get<std::string>(), &error);
    if (!out) ctx.Fail("names a missing resource '" + j.get<std::string>() + "'" + (error.empty() ? "" : ": " + error));
  }
};

/// Calls bound to an event in data: [{"target": "#id", "component": "Type", "method": "Name",
/// "arg": value}]. With "arg" the method always gets that value; without it a method that takes
/// nothing is called, or, for an event that carries a value (Event<int>, Event<std::string>,
/// Event<Vector2>...), the method gets the event's value.
template <>
struct FieldCodec<Event<>> {
  static void Read(const Json& j, Event<>& out, PrefabContext& ctx);
};

/// Everything the registry knows about one component type.
struct ComponentType {
  using FieldReader = std::function<void(Component&, const Json&, PrefabContext&)>;
  /// Makes a call with its argument already read.
  using MethodBinder = std::function<std::function<void(Component&)>(const Json& arg, PrefabContext&)>;

  std::string name;
  std::type_index type = std::type_index(typeid(void));
  bool isTransform = false;
  std::function<Component*(GameObject*)> add;
  std::function<std::unique_ptr<Transform>()> makeTransform;
  std::function<Component*(GameObject*)> find;
  std::map<std::string, FieldReader> fields;
  std::map<std::string, MethodBinder> methods;
};

namespace detail {


/// An event value as the JSON a method argument is read from.
template <class A>
Json EventValueToJson(const A& value) {
  if constexpr (std::is_same_v<A, Vector2>) {
    return Json::array({value.x, value.y});
  } else {
    static_assert(std::is_arithmetic_v<A> || std::is_same_v<A, std::string>,
                  "events carry numbers, truth values, texts or 2-vectors");
    return Json(value);
  }
}

/// One bound call: the component, its method binder and, for a fixed argument, the call made.
struct EventCall {
  Ref<Component> target;
  ComponentType::MethodBinder binder;
  std::function<void(Component&)> fixed;
  std::string where;
};

/// Reads and checks the calls of `j`; `sample` is a value of the event's type, used to check
/// that each dynamic call's method can take it.
std::vector<EventCall> ReadEventCalls(const Json& j, const Json& sample, PrefabContext& ctx);

/// Makes the call with `value` (read as the method's argument); misfits are logged.
void InvokeEventCall(const EventCall& call, const Json& value);

}  // namespace detail

template <class A>
struct FieldCodec<Event<A>> {
  static void Read(const Json& j, Event<A>& out, PrefabContext& ctx) {
    for (detail::EventCall& call : detail::ReadEventCalls(j, detail::EventValueToJson(A{}), ctx)) {
      out.Add([call = std::move(call)](A value) { detail::InvokeEventCall(call, detail::EventValueToJson(value)); });
    }
  }
};


template <class T>
class TypeBuilder {
 public:
  TypeBuilder(ComponentRegistry& registry, ComponentType& type) : registry_(registry), type_(type) {}

  /// A field set by member: `Field("maxPiece", &HandControl::maxPiece)`.
  template <class M, class C>
  TypeBuilder& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base");
    assert(name != "type" && name != "enabled" && "\"type\" and \"enabled\" are the component's own keys in data");
    type_.fields[name] = [member](Component& c, const Json& j, PrefabContext& ctx) {
      FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    return *this;
  }
  /// A field set through a setter: `Setter("sizeDelta", &RectTransform::SetSizeDelta)`.
  template <class V, class C>
  TypeBuilder& Setter(const std::string& name, void (C::*setter)(V)) {
    static_assert(std::is_base_of_v<C, T>, "the setter must belong to the type or a base");
    assert(name != "type" && name != "enabled" && "\"type\" and \"enabled\" are the component's own keys in data");
    type_.fields[name] = [setter](Component& c, const Json& j, PrefabContext& ctx) {
      std::decay_t<V> value{};
      FieldCodec<std::decay_t<V>>::Read(j, value, ctx);
      (static_cast<T&>(c).*setter)(value);
    };
    return *this;
  }
  /// A method interface events may call, with no argument or one.
  template <class R, class C, class... A>
  TypeBuilder& Method(const std::string& name, R (C::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "event calls take at most one argument");
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base");
    type_.methods[name] = [method](const Json& arg, PrefabContext& ctx) -> std::function<void(Component&)> {
      if constexpr (sizeof...(A) == 0) {
        return [method](Component& c) { (static_cast<T&>(c).*method)(); };
      } else {
        using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
        Arg value{};
        if (arg.is_null()) ctx.Fail("needs an argument");
        FieldCodec<Arg>::Read(arg, value, ctx);
        return [method, value](Component& c) { (static_cast<T&>(c).*method)(value); };
      }
    };
    return *this;
  }
  /// Inherits the fields and methods registered for base `B`.
  template <class B>
  TypeBuilder& Base();

 private:
  ComponentRegistry& registry_;
  ComponentType& type_;
};

class ComponentRegistry {
 public:
  /// Registers T under `name` (replacing an earlier entry) and runs `T::Reflect` if it exists.
  /// An abstract T only lends its fields and methods to types registered with Base<T>().
  template <class T>
  TypeBuilder<T> Add(const std::string& name);
  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  ComponentType& Entry(const std::string& name, std::type_index type);
  std::map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::map<std::type_index, ComponentType*> byType_;
};

/// A prefab read from JSON.
class JsonPrefab : public Prefab {
 public:
  ~JsonPrefab() override;
  /// Parses and checks `file`; a trial build catches bad references and resources.
  static std::shared_ptr<JsonPrefab> FromFile(const std::string& file, const std::string& path, std::string* error);
  /// The same from text; `file` only names the source in messages.
  static std::shared_ptr<JsonPrefab> FromText(const std::string& text, const std::string& file, std::string* error);

  struct Node;
  /// Builds the instance and reports its ids (the root as `prefix`, others as "prefix/id").
  GameObject* BuildInto(Transform* parent, PrefabContext* outer, const std::string& prefix) const;

 protected:
  GameObject* Build(Transform* parent) const override;

 private:
  JsonPrefab() = default;
  std::string file_;
  std::unique_ptr<Node> root_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>, "Base<B> needs B to be a base of the type");
  const ComponentType* base = registry_.Find(std::type_index(typeid(B)));
  assert(base && "register the base type before the derived one");
  if (base) {
    for (const auto& [name, reader] : base->fields) type_.fields.emplace(name, reader);
    for (const auto& [name, binder] : base->methods) type_.methods.emplace(name, binder);
  }
  return *this;
}

template <class T>
TypeBuilder<T> ComponentRegistry::Add(const std::string& name) {
  ComponentType& type = Entry(name, std::type_index(typeid(T)));
  type.fields.clear();
  type.methods.clear();
  if constexpr (std::is_base_of_v<Transform, T>) {
    type.isTransform = true;
    type.makeTransform = [] { return std::make_unique<T>(); };
    type.add = nullptr;
  } else if constexpr (std::is_abstract_v<T>) {
    type.add = nullptr;  // a base that only lends its fields to derived types
  } else {
    type.add = [](GameObject* go) -> Component* { return go->AddComponent<T>(); };
  }
  type.find = [](GameObject* go) -> Component* {
    if constexpr (std::is_base_of_v<Transform, T>) {
      return dynamic_cast<T*>(go->GetTransform());
    } else {
      return go->GetComponent<T>();
    }
  };
  TypeBuilder<T> builder(*this, type);
  if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) T::Reflect(builder);
  return builder;
}

}  // namespace platform
