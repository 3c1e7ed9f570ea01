/*
 * Converts the player record to JSON text and back. ToJson and ParseSaveData must agree on the
 * member names, because a misspelt one would read as missing and silently take its default.
 * Members that ParseSaveData does not look up are ignored, so they vanish at the next save.
 */
#include "data/save_data.h"

#include <nlohmann/json.hpp>

#include "data/record_json.h"

namespace game {

std::vector<bool> SaveData::DefaultHands() {
  std::vector<bool> hands(kHandCount, false);
  hands[0] = true;
  return hands;
}

std::string ToJson(const SaveData& record) {
  // The ordered type keeps members as inserted; the plain json type would sort them by name.
  nlohmann::ordered_json j;
  j["currentLevel"] = record.currentLevel;
  j["hightestLevel"] = record.hightestLevel;
  j["session"] = record.session;
  j["currentHand"] = record.currentHand;
  j["isRate"] = record.isRate;
  nlohmann::ordered_json hands = nlohmann::ordered_json::array();
  for (bool unlocked : record.listHand) hands.push_back(unlocked);
  j["listHand"] = std::move(hands);
  j["offmusic"] = record.offmusic;
  j["offsound"] = record.offsound;
  j["offvibra"] = record.offvibra;
  return j.dump();
}

bool ParseSaveData(std::string_view text, SaveData& out, std::string* error) {
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  // A fresh record, so missing members read as a new record's values and a fault half-way
  // leaves `out` as it was.
  SaveData read;
  // The chain stops at the first fault, so `error` describes the first bad member in this order,
  // and members after it are not read.
  if (!ReadInt32Member(j, "currentLevel", read.currentLevel, error) ||
      !ReadInt32Member(j, "hightestLevel", read.hightestLevel, error) ||
      !ReadInt32Member(j, "session", read.session, error) ||
      !ReadInt32Member(j, "currentHand", read.currentHand, error) || !ReadBoolMember(j, "isRate", read.isRate, error) ||
      !ReadBoolMember(j, "offmusic", read.offmusic, error) || !ReadBoolMember(j, "offsound", read.offsound, error) ||
      !ReadBoolMember(j, "offvibra", read.offvibra, error)) {
    return false;
  }
  if (const auto hands = j.find("listHand"); hands != j.end()) {
    if (!hands->is_array()) {
      if (error) *error = "member \"listHand\" is not a list";
      return false;
    }
    std::vector<bool> list;
    list.reserve(hands->size());
    for (const auto& entry : *hands) {
      if (!entry.is_boolean()) {
        if (error) *error = "member \"listHand\" holds an entry that is not true or false";
        return false;
      }
      list.push_back(entry.get<bool>());
    }
    // An older or trimmed record: the skins it does not mention keep a new record's values.
    const std::vector<bool> defaults = SaveData::DefaultHands();
    // A stored list of 3 gains entries 3 to 19, all false. An empty list also gains entry 0, so
    // the first skin stays unlocked. A list longer than 20 skips the loop and keeps its extra
    // entries.
    for (size_t i = list.size(); i < defaults.size(); ++i) list.push_back(defaults[i]);
    read.listHand = std::move(list);
  }
  out = std::move(read);
  return true;
}

}  // namespace game
