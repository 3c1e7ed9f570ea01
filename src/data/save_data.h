#pragma once
// SaveData is the player's whole persisted record (progress, hand skins, switches), and its
// JSON form: one member per field, named and ordered like the fields.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SaveData {
  /// Hand skins the record has room for; a new record's `listHand` has exactly this many.
  static constexpr int kHandCount = 20;

  /// Zero-based catalogue position of the level the gameplay screen loads next.
  std::int32_t currentLevel = 0;
  /// Zero-based position of the highest unlocked level (the stored member keeps this spelling).
  std::int32_t hightestLevel = 0;
  /// Number of launches.
  std::int32_t session = 0;
  /// Index of the selected hand skin.
  std::int32_t currentHand = 0;
  /// The player has confirmed a rating.
  bool isRate = false;
  /// Per hand skin, by index: unlocked. Only the first skin is free.
  std::vector<bool> listHand = DefaultHands();
  bool offmusic = false;
  bool offsound = false;
  bool offvibra = false;

  /// The unlocked-skin list of a new record: kHandCount entries, entry 0 true.
  static std::vector<bool> DefaultHands();

  friend bool operator==(const SaveData&, const SaveData&) = default;
};

/// The record as compact JSON text, members in field order.
std::string ToJson(const SaveData& record);

/// Reads a record from JSON `text` into `out`. A missing member takes a new record's value,
/// and a stored `listHand` shorter than kHandCount is completed from a new record's list
/// (readers index it by skin). Returns false, leaving `out` untouched and describing the fault
/// in `error`, when the text is not a JSON object or a member has the wrong type.
bool ParseSaveData(std::string_view text, SaveData& out, std::string* error = nullptr);

}  // namespace game
