#pragma once
// How prefab data becomes field values: FieldCodec<T> reads one value of type T and
// PrefabContext tells it which objects the prefab holds and where an error is. This header
// only names the JSON type: the readers of concrete types live in field_codec.cpp, and the
// templates here build on them, so a component's registration compiles without the JSON
// library. A codec of a component's own type (ColorBlock) is declared and defined in that
// component's .cpp, which includes <nlohmann/json.hpp> itself.

#include "platform/core/game_object.h"
#include "platform/core/number_check.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

/// The readers the templates below are built on (field_codec.cpp); each fails through `ctx`.
namespace detail {
bool IsNull(const Json& j);
/// The text of `j`, which must be a string.
std::string TextOf(const Json& j);
std::int64_t ReadInteger(const Json& j, PrefabContext& ctx);
std::uint64_t ReadUnsigned(const Json& j, PrefabContext& ctx);
double ReadDouble(const Json& j, PrefabContext& ctx);
float ReadNumber(const Json& j, PrefabContext& ctx);
/// The index of `j` among `names` (a name) or `j` itself (a whole number).
int ReadEnumIndex(const Json& j, const char* const* names, std::size_t count, PrefabContext& ctx);
/// Calls `each` for every item of the list `j`, after telling `reserve` their number.
void ForEachItem(const Json& j, PrefabContext& ctx, const std::function<void(std::size_t)>& reserve,
                 const std::function<void(const Json&)>& each);
/// The resource path `j` names; false when `j` is null.
bool ReadResourcePath(const Json& j, PrefabContext& ctx, std::string& path);
}  // namespace detail

/// Reads one field value from JSON: `static void Read(const Json&, T&, PrefabContext&)`.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& out, PrefabContext& ctx);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& out, PrefabContext& ctx) {
    // A whole number the field cannot hold would wrap round to some other value.
    if constexpr (std::is_unsigned_v<T>) {
      const std::uint64_t value = detail::ReadUnsigned(j, ctx);
      if (!FitsInteger<T>(value)) ctx.Fail("expects a whole number that fits its field, not " + detail::TextOf(j));
      out = static_cast<T>(value);
    } else {
      const std::int64_t value = detail::ReadInteger(j, ctx);
      if (!FitsInteger<T>(value)) ctx.Fail("expects a whole number that fits its field, not " + detail::TextOf(j));
      out = static_cast<T>(value);
    }
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& out, PrefabContext& ctx) { out = static_cast<T>(detail::ReadDouble(j, ctx)); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& out, PrefabContext& ctx);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& out, PrefabContext& ctx) {
    if constexpr (requires { EnumNames<E>::names; }) {
      out = static_cast<E>(detail::ReadEnumIndex(j, EnumNames<E>::names.data(), EnumNames<E>::names.size(), ctx));
    } else {
      out = static_cast<E>(detail::ReadEnumIndex(j, nullptr, 0, ctx));
    }
  }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& j, Vector2& out, PrefabContext& ctx);
};

template <>
struct FieldCodec<Vector3> {
  static void Read(const Json& j, Vector3& out, PrefabContext& ctx);
};

template <>
struct FieldCodec<Vector4> {
  static void Read(const Json& j, Vector4& out, PrefabContext& ctx);
};

template <>
struct FieldCodec<Rect> {
  static void Read(const Json& j, Rect& out, PrefabContext& ctx);
};

template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& out, PrefabContext& ctx);
};

template <>
struct FieldCodec<Quaternion> {
  static void Read(const Json& j, Quaternion& out, PrefabContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& out, PrefabContext& ctx) {
    out.clear();
    detail::ForEachItem(
        j, ctx, [&out](std::size_t n) { out.reserve(n); },
        [&out, &ctx](const Json& item) {
          T value{};
          FieldCodec<T>::Read(item, value, ctx);
          out.push_back(std::move(value));
        });
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& out, PrefabContext& ctx) {
    if (detail::IsNull(j)) {
      out = nullptr;
      return;
    }
    GameObject* go = ctx.Resolve(j);
    if constexpr (std::is_same_v<T, GameObject>) {
      out = go;
    } else if constexpr (std::is_base_of_v<Transform, T>) {
      T* t = dynamic_cast<T*>(go->GetTransform());
      if (!t) ctx.Fail("'" + detail::TextOf(j) + "' has no transform of the expected kind");
      out = t;
    } else {
      T* c = go->GetComponent<T>();
      if (!c) ctx.Fail("'" + detail::TextOf(j) + "' has no component of the expected type");
      out = c;
    }
  }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(const Json& j, std::shared_ptr<T>& out, PrefabContext& ctx) {
    std::string path;
    if (!detail::ReadResourcePath(j, ctx, path)) {
      out = nullptr;
      return;
    }
    std::string error;
    out = Resources::Cache().Load<T>(path, &error);
    if (!out) ctx.Fail("names a missing resource '" + path + "'" + (error.empty() ? "" : ": " + error));
  }
};

}  // namespace platform
