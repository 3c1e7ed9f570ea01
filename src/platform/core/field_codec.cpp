/*
 * Turns parsed JSON values into typed field values and stops a prefab load at the first value that
 * does not fit. Each reader checks the JSON kind first and converts after, because the library's
 * own conversions would throw errors that lack the place in the prefab. Failures go through
 * PrefabContext::Fail, which adds the current file, object, component and field, so the caller has
 * to set those before reading. The context also holds the id table through which references become
 * objects.
 */
#include "platform/core/field_codec.h"

#include <nlohmann/json.hpp>

namespace platform {

// An id has to be registered with AddId before a reference to it is read. Ids are stored without
// the mark, so "#door" looks up "door", and a lone "#" is refused as too short.
GameObject* PrefabContext::Resolve(const Json& ref) {
  if (!ref.is_string()) Fail("expects a reference \"#id\"");
  const std::string text = ref.get<std::string>();
  if (text.size() < 2 || text[0] != '#') Fail("expects a reference \"#id\", not '" + text + "'");
  auto it = ids_.find(text.substr(1));
  if (it == ids_.end()) Fail("refers to '" + text + "', which is not an object of this prefab");
  return it->second;
}

void PrefabContext::AddId(const std::string& id, GameObject* go) {
  // emplace leaves an existing entry alone, so its false result reveals a duplicate.
  if (!ids_.emplace(id, go).second) Fail("uses the id '" + id + "' twice");
}

// Empty parts are left out, so an error raised before any object is set names the file alone.
// Since this throws, callers carry on after it without a return of their own.
void PrefabContext::Fail(const std::string& message) const {
  std::string where = file_;
  if (!object_.empty()) where += ": object '" + object_ + "'";
  if (!component_.empty()) where += " component '" + component_ + "'";
  if (!field_.empty()) where += " field '" + field_ + "'";
  throw ContentError(where + ": " + message);
}

namespace detail {

bool IsNull(const Json& j) { return j.is_null(); }

// Other kinds are dumped as JSON, so an error message can quote a number such as 300 as well as a
// reference.
std::string TextOf(const Json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

std::int64_t ReadInteger(const Json& j, PrefabContext& ctx) {
  if (!j.is_number_integer()) ctx.Fail("expects a whole number");
  // The parser stores non-negative whole numbers as unsigned, so 9223372036854775808 gets this far
  // and would turn negative in the conversion below.
  if (j.is_number_unsigned() && !FitsInteger<std::int64_t>(j.get<std::uint64_t>())) {
    ctx.Fail("expects a whole number that fits its field, not " + j.dump());
  }
  return j.get<std::int64_t>();
}

std::uint64_t ReadUnsigned(const Json& j, PrefabContext& ctx) {
  if (!j.is_number_integer()) ctx.Fail("expects a whole number");
  // A negative number is stored as signed, so -1 is refused here instead of wrapping to a huge
  // value.
  if (!j.is_number_unsigned()) ctx.Fail("expects a whole number that fits its field, not " + j.dump());
  return j.get<std::uint64_t>();
}

double ReadDouble(const Json& j, PrefabContext& ctx) {
  if (!j.is_number()) ctx.Fail("expects a number");
  // A value such as 1e39 would be infinity as a float and NaN a few steps later.
  const double value = j.get<double>();
  // The check runs on the double, before ReadNumber or a float field narrows it.
  if (!IsSaneNumber(value)) ctx.Fail("expects a number between -1000000 and 1000000, not " + j.dump());
  return value;
}

float ReadNumber(const Json& j, PrefabContext& ctx) { return static_cast<float>(ReadDouble(j, ctx)); }

int ReadEnumIndex(const Json& j, const char* const* names, std::size_t count, PrefabContext& ctx) {
  if (j.is_number_integer()) return j.get<int>();
  // An enum without a name table passes null for names, so a string falls through to the last
  // failure.
  if (names && j.is_string()) {
    const std::string name = j.get<std::string>();
    for (std::size_t i = 0; i < count; ++i) {
      if (name == names[i]) return static_cast<int>(i);
    }
    ctx.Fail("has no value named '" + name + "'");
  }
  ctx.Fail("expects an enumeration value");
}

// Taking callbacks keeps the loop over JSON items here, where the library is included, while the
// vector template in the header needs only the forward declaration.
void ForEachItem(const Json& j, PrefabContext& ctx, const std::function<void(std::size_t)>& reserve,
                 const std::function<void(const Json&)>& each) {
  if (!j.is_array()) ctx.Fail("expects a list");
  reserve(j.size());
  for (const Json& item : j) each(item);
}

bool ReadResourcePath(const Json& j, PrefabContext& ctx, std::string& path) {
  // Null means no resource: path stays untouched and the shared_ptr codec clears its field.
  if (j.is_null()) return false;
  if (!j.is_string()) ctx.Fail("expects a resource path");
  path = j.get<std::string>();
  return true;
}

}  // namespace detail

void FieldCodec<bool>::Read(const Json& j, bool& out, PrefabContext& ctx) {
  if (!j.is_boolean()) ctx.Fail("expects true or false");
  out = j.get<bool>();
}

void FieldCodec<std::string>::Read(const Json& j, std::string& out, PrefabContext& ctx) {
  if (!j.is_string()) ctx.Fail("expects a text");
  out = j.get<std::string>();
}

void FieldCodec<Vector2>::Read(const Json& j, Vector2& out, PrefabContext& ctx) {
  if (!j.is_array() || j.size() != 2) ctx.Fail("expects [x, y]");
  // Both numbers are read before the assignment, so a bad element leaves out as it was.
  out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx)};
}

void FieldCodec<Vector3>::Read(const Json& j, Vector3& out, PrefabContext& ctx) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) ctx.Fail("expects [x, y] or [x, y, z]");
  // Two numbers are enough for a flat position: [4, 5] becomes (4, 5, 0).
  out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx),
         j.size() == 3 ? detail::ReadNumber(j[2], ctx) : 0.0f};
}

void FieldCodec<Vector4>::Read(const Json& j, Vector4& out, PrefabContext& ctx) {
  if (!j.is_array() || j.size() != 4) ctx.Fail("expects [x, y, z, w]");
  out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx), detail::ReadNumber(j[2], ctx),
         detail::ReadNumber(j[3], ctx)};
}

void FieldCodec<Rect>::Read(const Json& j, Rect& out, PrefabContext& ctx) {
  if (!j.is_array() || j.size() != 4) ctx.Fail("expects [x, y, width, height]");
  out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx), detail::ReadNumber(j[2], ctx),
         detail::ReadNumber(j[3], ctx)};
}

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& out, PrefabContext& ctx) {
  // A rotation is written as one number, the turn about the z axis, not as four components.
  out = RotationZ(detail::ReadNumber(j, ctx));
}

void FieldCodec<Color>::Read(const Json& j, Color& out, PrefabContext& ctx) {
  if (j.is_string()) {
    if (!Color::FromHex(j.get<std::string>().c_str(), out)) ctx.Fail("expects a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha defaults to 1, so [1, 0, 0] reads as (1, 0, 0, 1).
    out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx), detail::ReadNumber(j[2], ctx),
           j.size() == 4 ? detail::ReadNumber(j[3], ctx) : 1.0f};
    return;
  }
  ctx.Fail("expects a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

}  // namespace platform
