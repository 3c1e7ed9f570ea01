/*
 * Chooses the level catalogue for the run. LoadInfoLevel tries the remote text in wwwLevel, which
 * must be set beforehand, and falls back to ReadFromLocal when that text is absent or fails a
 * check. Both parse into a temporary catalogue and move it into createLevel only at the end, so a
 * rejected source leaves the rows in use intact. WaitForLoading stands apart: it is a timer that
 * sets loadDoneLevel.
 */
#include "data/data_param.h"

#include "data/record_json.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace game {

namespace {

constexpr const char* kLocalFolder = "TextAsset/";
constexpr const char* kLocalName = "Level";

// The first row whose template cannot be loaded, or null.
const InfoCreateLevel* FirstMissingTemplate(const CreateLevel& catalogue) {
  for (const InfoCreateLevel& row : catalogue.info) {
    // The result points into `catalogue.info`, so it is good only while that vector stays alive
    // and unchanged.
    if (!DataParam::TemplateExists(row)) return &row;
  }
  return nullptr;
}

// Why a remote catalogue that parsed cannot serve the game, or empty when it can.
std::string RemoteFault(const nlohmann::json& json, CreateLevel& read) {
  std::string error;
  // Each check relies on the one before: the template search walks rows that only a successful
  // read fills in.
  if (!ReadCreateLevel(json, read, &error)) return error;
  if (read.info.empty()) return "it has no rows";
  if (const InfoCreateLevel* missing = FirstMissingTemplate(read)) {
    return "a row names the template '" + TemplatePath(*missing) + "', which does not exist";
  }
  // Empty text is the success value, so a return for a fault has to carry words.
  return {};
}

}  // namespace

bool DataParam::TemplateExists(const InfoCreateLevel& row) {
  const std::string resource = TemplatePath(row);
  platform::ResourceCache& cache = platform::Resources::Cache();
  // For prefab 7 the name looked up is "Levels/Level7", first among the registered prefabs and
  // then as a .json file, where an empty result means not found.
  return cache.FindRegisteredPrefab(resource) != nullptr || !cache.Resolve(resource, {".json"}).empty();
}

void DataParam::LoadInfoLevel() {
  if (IsNoRecordText(wwwLevel.get())) {
    platform::Log::Debug("======== No remote level catalogue: reading the local one ========");
    ReadFromLocal();
    return;
  }
  // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
  json = nlohmann::json::parse(wwwLevel.get(), nullptr, false);
  if (json->is_discarded()) jsonError = true;
  if (!jsonError) {
    CreateLevel read;
    const std::string fault = RemoteFault(json.get(), read);
    if (fault.empty()) {
      // The row count is logged before the move below takes the rows out of `read`.
      platform::Log::Debug("======== Level catalogue from remote configuration: {} rows ========", read.info.size());
      createLevel = std::move(read);
      return;
    }
    // Valid JSON but no usable catalogue: treated like a syntax error, though not remembered,
    // since only the syntax check is meant to stick for the run.
    platform::Log::Debug("======== Remote level catalogue unusable ({}): reading the local one ========", fault);
    ReadFromLocal();
    return;
  }
  platform::Log::Debug("======== Remote level catalogue is not valid JSON: reading the local one ========");
  ReadFromLocal();
}

void DataParam::ReadFromLocal() {
  platform::Log::Debug("======== Reading the local level catalogue ========");
  path = kLocalName;
  const std::string resource = kLocalFolder + path.get();
  textAsset = platform::Resources::Load<platform::TextAsset>(resource);
  if (!textAsset.get()) {
    platform::Log::Error("Level catalogue: no text asset '{}' under '{}'; the catalogue keeps its {} rows", resource,
                         platform::Resources::Cache().GetRoot(), createLevel->info.size());
    return;
  }
  path = textAsset.get()->GetText();
  if (!IsNoRecordText(path.get())) {
    CreateLevel read;
    std::string error;
    if (!ParseCreateLevel(path.get(), read, &error)) {
      platform::Log::Error("Level catalogue '{}' under '{}' is unreadable: {}; the catalogue keeps its {} rows",
                           resource, platform::Resources::Cache().GetRoot(), error, createLevel->info.size());
    } else if (read.info.empty()) {
      platform::Log::Warning("Level catalogue '{}' has no rows; the catalogue keeps its {} rows", resource,
                             createLevel->info.size());
    } else {
      // The log call turns the pointer into a row number counted from 1: the element at index 2 is
      // reported as row 3. This has to precede the move, because the subtraction needs both
      // pointers in the same array.
      if (const InfoCreateLevel* missing = FirstMissingTemplate(read)) {
        // The shipped order is content: it stays in use, and the content check names the fault.
        platform::Log::Error("Level catalogue '{}': row {} names the template '{}', which does not exist", resource,
                             missing - read.info.data() + 1, TemplatePath(*missing));
      }
      createLevel = std::move(read);
    }
  }
  // Reached whether or not the rows were replaced, so rows kept from before get the stamp too. App
  // version 1.4 gives "ver1.4", which overwrites the version text read from the asset.
  createLevel->version = "ver" + platform::Application::GetVersion();
  platform::Log::Debug("======== Local level catalogue: {} rows, {} ========", createLevel->info.size(),
                       createLevel->version);
}

platform::Routine DataParam::WaitForLoading(float time) {
  // `time` is taken by value, so it lives in the coroutine's own frame across the wait.
  co_await platform::WaitForSeconds{time};
  loadDoneLevel = true;
}

}  // namespace game
