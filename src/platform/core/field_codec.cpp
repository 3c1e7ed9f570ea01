#include "platform/core/field_codec.h"

namespace platform {

GameObject* PrefabContext::Resolve(const Json& ref) {
  if (!ref.is_string()) Fail("expects a reference \"#id\"");
  const std::string text = ref.get<std::string>();
  if (text.size() < 2 || text[0] != '#') Fail("expects a reference \"#id\", not '" + text + "'");
  auto it = ids_.find(text.substr(1));
  if (it == ids_.end()) Fail("refers to '" + text + "', which is not an object of this prefab");
  return it->second;
}

void PrefabContext::AddId(const std::string& id, GameObject* go) {
  if (!ids_.emplace(id, go).second) Fail("uses the id '" + id + "' twice");
}

void PrefabContext::Fail(const std::string& message) const {
  std::string where = file_;
  if (!object_.empty()) where += ": object '" + object_ + "'";
  if (!component_.empty()) where += " component '" + component_ + "'";
  if (!field_.empty()) where += " field '" + field_ + "'";
  throw ContentError(where + ": " + message);
}

namespace detail {
float ReadNumber(const Json& j, PrefabContext& ctx) {
  if (!j.is_number()) ctx.Fail("expects a number");
  return j.get<float>();
}
}  // namespace detail

void FieldCodec<Color>::Read(const Json& j, Color& out, PrefabContext& ctx) {
  if (j.is_string()) {
    if (!Color::FromHex(j.get<std::string>().c_str(), out)) ctx.Fail("expects a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    out = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx), detail::ReadNumber(j[2], ctx),
           j.size() == 4 ? detail::ReadNumber(j[3], ctx) : 1.0f};
    return;
  }
  ctx.Fail("expects a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

}  // namespace platform
