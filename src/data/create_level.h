#pragma once
// CreateLevel is the level catalogue: which level template is played at each position of the
// play order. The remote text, the shipped asset and the authoring tool share its JSON form:
// {"version": text, "info": [{"level": n, "prefab": n}, ...]}, nothing else.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct CreateLevel {
  /// One catalogue row; its position in `info` is its place in the play order.
  struct InfoCreateLevel {
    /// The level's number counted from 1, as the authoring tool writes it; the game ignores it.
    std::int32_t level = 0;
    /// Number N of the template played here, the resource "Levels/Level" + N.
    std::int32_t prefab = 0;

    friend bool operator==(const InfoCreateLevel&, const InfoCreateLevel&) = default;
  };

  /// A label; the local load stamps it "ver" + the app version.
  std::string version = "0.1";
  /// The rows, in play order.
  std::vector<InfoCreateLevel> info;

  friend bool operator==(const CreateLevel&, const CreateLevel&) = default;
};

using InfoCreateLevel = CreateLevel::InfoCreateLevel;

/// The resource path of the template a row plays: "Levels/Level" + prefab.
std::string TemplatePath(const InfoCreateLevel& row);

/// The catalogue as compact JSON text, members in field order.
std::string ToJson(const CreateLevel& catalogue);
/// The same content laid out for people: one row per line, so rows can be moved by hand.
std::string ToCatalogueFileText(const CreateLevel& catalogue);

/// Reads a catalogue from parsed JSON into `out`. Missing members read as a new catalogue's
/// (and a new row's) values. Returns false, leaving `out` untouched and describing the fault in
/// `error`, when the value is not in the catalogue's shape: not an object, a member of the
/// wrong type, or a member the format does not have.
bool ReadCreateLevel(const nlohmann::json& json, CreateLevel& out, std::string* error = nullptr);
/// The same from text; a syntax error is a fault too.
bool ParseCreateLevel(std::string_view text, CreateLevel& out, std::string* error = nullptr);

}  // namespace game
