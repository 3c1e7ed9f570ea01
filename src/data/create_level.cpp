/*
 * Converts the level catalogue between its records and JSON text. ToJson gives compact text and
 * ToCatalogueFileText a layout with one row per line. Reading goes from ParseCreateLevel, which
 * checks the syntax, to ReadCreateLevel, which checks the members and rows. Failures return false
 * with a message through the optional error pointer.
 */
#include "data/create_level.h"

#include <initializer_list>

#include "data/record_json.h"

namespace game {

namespace {

// True when `object` has a member outside `allowed`; `name` is then the first such member.
bool HasUnknownMember(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                      std::string& name) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || it.key() == a;
    if (!known) {
      name = it.key();
      return true;
    }
  }
  return false;
}

// Its result is always false, so a caller can report and leave in one return; a null `error` drops
// the message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

// The path follows `prefab`, not `level`: a row with level 3 and prefab 12 gives "Levels/Level12".
std::string TemplatePath(const InfoCreateLevel& row) { return "Levels/Level" + std::to_string(row.prefab); }

std::string ToJson(const CreateLevel& catalogue) {
  // The ordered type keeps insertion order; the plain one would sort "info" before "version".
  nlohmann::ordered_json j;
  j["version"] = catalogue.version;
  j["info"] = nlohmann::ordered_json::array();
  for (const InfoCreateLevel& row : catalogue.info) {
    nlohmann::ordered_json item;
    item["level"] = row.level;
    item["prefab"] = row.prefab;
    j["info"].push_back(std::move(item));
  }
  return j.dump();
}

std::string ToCatalogueFileText(const CreateLevel& catalogue) {
  // Dumping the version through the JSON library adds its quotes and escapes special characters.
  std::string text = "{\n  \"version\": " + nlohmann::json(catalogue.version).dump() + ",\n  \"info\": [";
  for (size_t i = 0; i < catalogue.info.size(); ++i) {
    const InfoCreateLevel& row = catalogue.info[i];
    text += i == 0 ? "\n" : ",\n";
    text += "    {\"level\": " + std::to_string(row.level) + ", \"prefab\": " + std::to_string(row.prefab) + "}";
  }
  // An empty catalogue closes the bracket on the same line, giving "info": [].
  text += catalogue.info.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

bool ReadCreateLevel(const nlohmann::json& json, CreateLevel& out, std::string* error) {
  if (!json.is_object()) return Fail(error, "the catalogue is not a JSON object");
  std::string unknown;
  if (HasUnknownMember(json, {"version", "info"}, unknown)) {
    return Fail(error, "the catalogue has a member \"" + unknown + "\" the format does not have");
  }
  CreateLevel read;
  if (!ReadStringMember(json, "version", read.version, error)) return false;
  // A catalogue without "info" is accepted and reads as having no rows.
  if (const auto info = json.find("info"); info != json.end()) {
    if (!info->is_array()) return Fail(error, "member \"info\" is not a list");
    read.info.reserve(info->size());
    for (size_t i = 0; i < info->size(); ++i) {
      const nlohmann::json& item = (*info)[i];
      // Rows are counted from 1 in messages, so index 0 is reported as row 1.
      const std::string where = "row " + std::to_string(i + 1) + " of \"info\"";
      if (!item.is_object()) return Fail(error, where + " is not an object");
      if (HasUnknownMember(item, {"level", "prefab"}, unknown)) {
        return Fail(error, where + " has a member \"" + unknown + "\" the format does not have");
      }
      InfoCreateLevel row;
      // Collected separately so that the final message can put the row number before the member's
      // problem.
      std::string memberError;
      if (!ReadInt32Member(item, "level", row.level, &memberError) ||
          !ReadInt32Member(item, "prefab", row.prefab, &memberError)) {
        return Fail(error, where + ": " + memberError);
      }
      read.info.push_back(row);
    }
  }
  // `out` is assigned only after every check has passed, so a failed read leaves the caller's
  // catalogue unchanged.
  out = std::move(read);
  return true;
}

bool ParseCreateLevel(std::string_view text, CreateLevel& out, std::string* error) {
  // The last argument turns exceptions off; bad syntax then yields a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return Fail(error, "the catalogue is not valid JSON");
  return ReadCreateLevel(j, out, error);
}

}  // namespace game
