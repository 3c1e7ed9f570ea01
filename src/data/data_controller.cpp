/*
 * Moves the player record between the preferences store and memory. On creation the stored text
 * goes through LoadAllData, LoadData and ReadPlayer, which parse it over a fresh record and then
 * raise negative level positions to 0. On loss of focus or quit, SaveData turns the live record
 * back into text and flushes it. Two flags link the steps: lastReadFailed_ tells the load to keep
 * the raw text aside, and lastSaveFailed_ stops the hooks from reporting a save that failed.
 */
#include "data/data_controller.h"

#include <cerrno>
#include <cstring>

#include "data/data_param.h"
#include "data/record_json.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"

namespace game {

void DataController::Awake() {
  // A second copy finds the slot taken and leaves it alone, yet still loads its own record below;
  // IsTheKeeper then keeps its hooks from writing.
  if (instance.get() == nullptr) instance = platform::Ref<DataController>(this);
  LoadAllData();
  platform::DontDestroyOnLoad(GetGameObject());
  platform::Log::Debug("======== DataController ready: level {}, highest {}, session {} ========",
                       saveData.currentLevel, saveData.hightestLevel, saveData.session);
}

void DataController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus || !IsTheKeeper()) return;
  SaveData();
  if (!lastSaveFailed_) platform::Log::Debug("======== Focus lost: player record saved ========");
}

void DataController::OnApplicationQuit() {
  if (!IsTheKeeper()) return;
  SaveData();
  if (!lastSaveFailed_) platform::Log::Debug("======== Quitting: player record saved ========");
}

void DataController::LoadAllData() {
  const std::string stored = platform::PlayerPrefs::GetString(DataParam::SAVEDATA, "");
  LoadData(stored);
  if (lastReadFailed_) KeepUnreadableRecordAside(stored);
}

void DataController::LoadData(const std::string& value) {
  // The reset comes first because ReadPlayer returns early on empty text and on a parse fault;
  // without it the previous record would survive both. The type needs its namespace here, since
  // the method SaveData hides it inside the class.
  saveData = game::SaveData{};
  ReadPlayer(value);
}

void DataController::ReadPlayer(const std::string& value) {
  strDataLoadPref = value;
  // Cleared on each read, so LoadAllData judges this text and not an earlier one.
  lastReadFailed_ = false;
  if (IsNoRecordText(value)) return;
  std::string error;
  if (!ParseSaveData(value, saveData, &error)) {
    lastReadFailed_ = true;
    platform::Log::Error(
        "the stored player record is unreadable ({}); keeping the "
        "record as it was",
        error);
    return;
  }
  ClampLevelPositions();
}

void DataController::ClampLevelPositions() {
  // Positions count from 0; a negative one would name a level that does not exist ("play_level_00-4")
  // and be saved back. Too large ones wrap where the level is loaded.
  if (saveData.currentLevel < 0) {
    platform::Log::Warning("the stored currentLevel {} is negative; playing from the first level",
                           saveData.currentLevel);
    saveData.currentLevel = 0;
  }
  if (saveData.hightestLevel < 0) {
    platform::Log::Warning("the stored hightestLevel {} is negative; using 0", saveData.hightestLevel);
    saveData.hightestLevel = 0;
  }
}

void DataController::SetSaveTemp() { tempSaveData = ToJson(saveData); }

void DataController::SaveData() {
  SetSaveTemp();
  platform::PlayerPrefs::SetString(DataParam::SAVEDATA, tempSaveData);
  // The flag follows each attempt, so a later success clears an earlier failure.
  lastSaveFailed_ = !platform::PlayerPrefs::Save();
  if (lastSaveFailed_) {
    platform::Log::Error(
        "the player record could not be written; it is kept in memory "
        "and written again at the next loss of focus");
  }
}

void DataController::CallGDPR() {
  ERR_FAIL_IF(!GDPR, "no consent object is set; the consent flow cannot start");
  GDPR->SetActive(true);
}

bool DataController::IsTheKeeper() const { return instance.get() == this; }

void DataController::KeepUnreadableRecordAside(const std::string& text) const {
  platform::PreferenceStore& store = platform::Engine::Current().GetPreferences();
  // A file store gets the copy written beside its own file at once; another kind of store takes it
  // as an ordinary key, with no flush here.
  if (auto* file = dynamic_cast<platform::FilePreferenceStore*>(&store)) {
    // For a store at "prefs.json" this gives "prefs.json.savedata.bad". The name is fixed, so a
    // later unreadable record goes to the same path.
    const std::string copy = file->GetPath() + ".savedata.bad";
    if (platform::FilePreferenceStore::WriteFileAtomically(copy, text, file->GetFileSystemCalls())) {
      platform::Log::Error("the unreadable player record was kept as '{}'", copy);
    } else {
      platform::Log::Error("the unreadable player record could not be kept as '{}': {}", copy, std::strerror(errno));
    }
    return;
  }
  store.SetString(kUnreadableRecordKey, text);
}

void DataController::Reflect(platform::TypeBuilder<DataController>& t) {
  t.Field("maxLevel", &DataController::maxLevel)
      .Field("maxHand", &DataController::maxHand)
      .Field("appIDIos", &DataController::appIDIos)
      .Field("GDPR", &DataController::GDPR);
}

}  // namespace game
