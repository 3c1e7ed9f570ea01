#pragma once
// Components from data. ComponentRegistry maps a type name to a factory, the fields a prefab
// may set and the methods an interface event may call; JsonPrefab (json_prefab.h) reads prefab
// JSON into objects. The header only names the JSON type, so a component's registration does
// not compile the JSON library. A component registers itself with an optional static
// `Reflect(TypeBuilder<T>&)`:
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

#include "platform/core/event_binding.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

/// Everything the registry knows about one component type.
struct ComponentType {
  using FieldReader = std::function<void(Component&, const Json&, PrefabContext&)>;
  /// Makes a call with its argument already read.
  using MethodBinder = platform::MethodBinder;

  std::string name;
  std::type_index type = std::type_index(typeid(void));
  bool isTransform = false;
  std::function<Component*(GameObject*)> add;
  std::function<std::unique_ptr<Transform>()> makeTransform;
  std::function<Component*(GameObject*)> find;
  std::map<std::string, FieldReader> fields;
  std::map<std::string, MethodBinder> methods;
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
        if (detail::IsNull(arg)) ctx.Fail("needs an argument");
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
  if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) T::Reflect(builder);
  return builder;
}

}  // namespace platform
