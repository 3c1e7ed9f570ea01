#pragma once
// DataController keeps the player's record for the whole run: it reads SaveData from the
// preferences store when created, survives scene loads, and writes the record back whenever
// the app loses focus or quits. Everything else changes `instance->saveData` in place.

#include <cstdint>
#include <string>

#include "data/save_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"

namespace game {

class DataController : public platform::Component {
 public:
  /// Key under which an in-memory store keeps an unreadable record aside (a file store keeps
  /// it in a file next to its own: "<preferences file>.savedata.bad").
  static inline const std::string kUnreadableRecordKey = "savedata.bad";

  /// The live record; replaced as a whole by a load, otherwise changed in place by the screens.
  game::SaveData saveData;
  /// The keeper every other screen uses: the first one created. Reads null once it is destroyed.
  static inline platform::Instance<DataController> instance{};
  /// The keeper, or null before one exists.
  static DataController* Get() { return instance.get().Get(); }
  /// Number of levels the game offers (content count, set in the scene).
  std::int32_t maxLevel = 20;
  /// Number of hand skins (content count, set in the scene); at most SaveData::kHandCount.
  std::int32_t maxHand = 20;
  /// The app's store identifier on iOS; nothing in the game reads it.
  std::string appIDIos = "com.reelhand.game";
  /// The inactive object carrying the consent flow; CallGDPR activates it. Not owned.
  platform::Ref<platform::GameObject> GDPR;
  /// The text most recently handed to ReadPlayer.
  std::string strDataLoadPref;
  /// The JSON text most recently produced for saving.
  std::string tempSaveData;

  /// Registers as `instance` when none is set, loads the stored record and keeps its object
  /// across scene loads.
  void Awake() override;
  /// Losing focus writes the record to disk at once.
  void OnApplicationFocus(bool hasFocus) override;
  /// Quitting writes the record too, so a desktop window closed without a focus change keeps
  /// the progress made since the last one.
  void OnApplicationQuit() override;

  /// Reads the text stored under DataParam::SAVEDATA (empty when none) through LoadData. A
  /// stored text that is not a record leaves the default record and is kept aside first
  /// (kUnreadableRecordKey), so the next save does not lose it.
  void LoadAllData();
  /// Sets `saveData` to a new record, then ReadPlayer(value).
  void LoadData(const std::string& value);
  /// Remembers `value` in `strDataLoadPref`; unless it is empty or "[]", replaces `saveData`
  /// with the record read from it. Text that is not a record is logged and changes nothing.
  void ReadPlayer(const std::string& value);
  /// Sets `tempSaveData` to the JSON text of `saveData`.
  void SetSaveTemp();
  /// Stores the record under DataParam::SAVEDATA and flushes the preferences to disk. A failed
  /// write is logged; the record stays in memory for the next attempt.
  void SaveData();
  /// Activates the `GDPR` object, which starts the consent flow; logs when it is unset.
  void CallGDPR();

  static void Reflect(platform::TypeBuilder<DataController>& t);

 private:
  // Writes only from the registered keeper: a stray copy holds a record read at its own
  // creation and would overwrite the live one with older progress.
  bool IsTheKeeper() const;
  void KeepUnreadableRecordAside(const std::string& text) const;
  void ClampLevelPositions();

  bool lastReadFailed_ = false;
  // The last SaveData could not reach the disk, so the focus and quit hooks do not say "saved".
  bool lastSaveFailed_ = false;
};

}  // namespace game
