#pragma once
// CreateJsonForLevel edits the shipped level catalogue file: it reads the catalogue, appends
// rows until it has `totalLevel` levels (row N plays template N) and writes it back whole.

#include <string>

#include "data/create_level.h"

namespace game {

class CreateJsonForLevel {
 public:
  /// What Load() found in the file.
  enum class LoadResult {
    Missing,     ///< no file: the catalogue is unchanged
    Empty,       ///< empty or "[]": the catalogue is unchanged
    Loaded,      ///< the catalogue now holds the file's
    Unreadable,  ///< not a catalogue: the catalogue is unchanged and the file must not be overwritten
  };

  /// Edits the catalogue file at `file` (not opened until Load).
  explicit CreateJsonForLevel(std::string file);

  /// Number of levels the catalogue is to have.
  int totalLevel = 0;
  /// The catalogue being edited; a new one (version "0.1", no rows) at first.
  game::CreateLevel createLevel;

  /// Reads the file into `createLevel`; `error` says why when the result is Unreadable. The
  /// version is kept as written (the game stamps its own when it loads the asset).
  LoadResult Load(std::string* error = nullptr);
  /// Load(), then appends rows `level` = `prefab` = n for n from the current count + 1 up to
  /// `totalLevel`, and replaces the file atomically. Existing rows stay exactly as they are.
  /// False, with `error` set and the file untouched, when the file is unreadable or the write
  /// failed.
  bool CreateLevel(std::string* error = nullptr);
  /// Removes every row from `createLevel`; the file is not touched.
  void ClearLevel();
  /// Replaces the file atomically with `createLevel` as it stands; false (and `error`) on failure.
  bool Write(std::string* error = nullptr);

  /// The catalogue text read or written last.
  const std::string& GetTempCreateLevel() const { return tempCreateLevel; }
  const std::string& GetPath() const { return path; }

 private:
  std::string path;
  std::string tempCreateLevel;
};

}  // namespace game
