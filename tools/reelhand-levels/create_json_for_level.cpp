/*
 * Extends a JSON level catalogue without disturbing the rows it already has. CreateLevel loads the
 * file, appends to what is then in memory and hands the whole catalogue to Write, so an unreadable
 * file ends the run before anything is written.
 */
#include "reelhand-levels/create_json_for_level.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/record_json.h"
#include "platform/core/preferences.h"
#include "platform/core/resources.h"

namespace game {

CreateJsonForLevel::CreateJsonForLevel(std::string file) : path(std::move(file)) {}

CreateJsonForLevel::LoadResult CreateJsonForLevel::Load(std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return LoadResult::Missing;
  std::string text;
  if (!platform::ResourceCache::ReadFile(path, text)) {
    if (error) *error = "cannot read '" + path + "': " + std::strerror(errno);
    return LoadResult::Unreadable;
  }
  // Replaced before the text is judged, so it holds the file's text even when the result is Empty
  // or Unreadable.
  tempCreateLevel = text;
  if (IsNoRecordText(tempCreateLevel)) return LoadResult::Empty;
  std::string reason;
  if (!ParseCreateLevel(tempCreateLevel, createLevel, &reason)) {
    if (error) *error = "'" + path + "' is not a level catalogue: " + reason;
    return LoadResult::Unreadable;
  }
  return LoadResult::Loaded;
}

bool CreateJsonForLevel::CreateLevel(std::string* error) {
  if (Load(error) == LoadResult::Unreadable) return false;
  // Rows are only ever appended: hand-made changes to the existing order must survive.
  int count = static_cast<int>(createLevel.info.size());
  // With 3 rows and totalLevel 5 this appends {4, 4} and {5, 5}. With totalLevel 3 or less nothing
  // is added, but the file is still rewritten.
  while (count < totalLevel) {
    ++count;
    createLevel.info.push_back({count, count});
  }
  return Write(error);
}

void CreateJsonForLevel::ClearLevel() { createLevel.info.clear(); }

bool CreateJsonForLevel::Write(std::string* error) {
  tempCreateLevel = ToCatalogueFileText(createLevel);
  if (!platform::FilePreferenceStore::WriteFileAtomically(path, tempCreateLevel)) {
    if (error) *error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace game
