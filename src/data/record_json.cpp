/*
 * Reads single typed members out of a JSON object. The readers share one contract: an absent
 * member counts as success, a wrong type fails through Fail, and `out` is written only after the
 * checks pass. Callers can therefore put defaults in `out` first and chain the calls with ||.
 */
#include "data/record_json.h"

#include <limits>

namespace game {

namespace {

bool Fail(std::string* error, const char* member, const char* expected) {
  if (error) *error = std::string("member \"") + member + "\" is not " + expected;
  return false;
}

}  // namespace

bool IsNoRecordText(std::string_view text) { return text.empty() || text == "[]"; }

bool ReadInt32Member(const nlohmann::json& object, const char* member, std::int32_t& out, std::string* error) {
  const auto it = object.find(member);
  if (it == object.end()) return true;
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Unsigned values come first because is_number_integer is true for them as well. Read as a
  // signed 64-bit number, 18446744073709551615 would become -1 and pass the range test below.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(kMax)) return Fail(error, member, "a 32-bit whole number");
    out = static_cast<std::int32_t>(value);
    return true;
  }
  if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    if (value < kMin || value > kMax) return Fail(error, member, "a 32-bit whole number");
    out = static_cast<std::int32_t>(value);
    return true;
  }
  // Numbers written with a fraction end here too: 3.0 is held as floating point and refused.
  return Fail(error, member, "a whole number");
}

bool ReadBoolMember(const nlohmann::json& object, const char* member, bool& out, std::string* error) {
  const auto it = object.find(member);
  if (it == object.end()) return true;
  if (!it->is_boolean()) return Fail(error, member, "true or false");
  out = it->get<bool>();
  return true;
}

bool ReadStringMember(const nlohmann::json& object, const char* member, std::string& out, std::string* error) {
  const auto it = object.find(member);
  if (it == object.end()) return true;
  if (!it->is_string()) return Fail(error, member, "a text");
  out = it->get<std::string>();
  return true;
}

}  // namespace game
