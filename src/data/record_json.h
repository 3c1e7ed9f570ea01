#pragma once
// Strict readers for the plain records the game stores or receives as JSON (the save record,
// the level catalogue): a member of the wrong type is an error, a missing one keeps its value.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

/// True for the texts that mean "no record": empty and the two characters "[]".
bool IsNoRecordText(std::string_view text);

/// Reads `member` of `object` into `out` when present; false (with `error` naming the member)
/// when it is present but not a whole number in the int32 range. `out` is untouched on error.
bool ReadInt32Member(const nlohmann::json& object, const char* member, std::int32_t& out, std::string* error);
/// The same for a boolean member.
bool ReadBoolMember(const nlohmann::json& object, const char* member, bool& out, std::string* error);
/// The same for a text member.
bool ReadStringMember(const nlohmann::json& object, const char* member, std::string& out, std::string* error);

}  // namespace game
