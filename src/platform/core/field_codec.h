#pragma once
// How prefab JSON becomes field values: FieldCodec<T> reads one value of type T and
// PrefabContext tells it which objects the prefab holds and where an error is. Components
// with a field type of their own specialise FieldCodec in their .cpp.

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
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
    out = j.get<T>();
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& out, PrefabContext& ctx) {
    if (!j.is_number()) ctx.Fail("expects a number");
    out = j.get<T>();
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

}  // namespace platform
