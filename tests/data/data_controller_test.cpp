// The record keeper: what it reads at creation, when it writes, what survives a kill, and how
// it treats stored text that is not a record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/data_controller.h"
#include "data/data_module.h"
#include "data/data_param.h"
#include "data_fixture.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "support/recording_file_calls.h"

using game::DataController;
using game::DataParam;
using game::SaveData;
using platform::InputEvent;
using platform::PlayerPrefs;

namespace {

// Tests run on the base fixture's engine with its memory store, unless they call UseFileStore
// first.
class DataControllerTest : public data_testing::DataTest {
 protected:
  // The keeper reads the stored record before AddComponent returns, so a test puts its text into
  // the preferences first. Unless an earlier keeper is still registered, the new one also becomes
  // DataController::instance.
  DataController* CreateKeeper(const std::string& name = "DataController") {
    return platform::GameObject::Create(name)->AddComponent<DataController>();
  }
  // The cast to a reference throws std::bad_cast once a file store is in place, so this is for
  // tests that stay on the memory store.
  platform::MemoryPreferenceStore& memoryStore() {
    return dynamic_cast<platform::MemoryPreferenceStore&>(engine().GetPreferences());
  }
  // Switches the engine to a file store at `file`, as the app does.
  void UseFileStore(const std::filesystem::path& file) {
    // Call it before CreateKeeper: a keeper that already exists has read its record from the
    // previous store.
    engine().SetPreferences(std::make_unique<platform::FilePreferenceStore>(file.string()));
  }
  // Queued input is handled by the next Step, so the single frame is what delivers the focus
  // change to the keeper.
  void LoseFocus() {
    engine().QueueInput(InputEvent::Focus(false));
    engine().Step(1.0f / 60.0f);
  }
};

TEST_F(DataControllerTest, FirstLaunchGivesANewRecordAndAKeeperThatSurvivesSceneLoads) {
  DataController* keeper = CreateKeeper();
  EXPECT_EQ(DataController::instance.get(), keeper);
  EXPECT_EQ(keeper->saveData, SaveData{});
  EXPECT_EQ(keeper->strDataLoadPref, "");

  // A Single load replaces the current scene. The keeper outlives it because it sits in
  // DontDestroyOnLoad, as the last check confirms.
  platform::SceneManager::Register("Taptoplay", [] { platform::GameObject::Create("Menu"); });
  engine().GetSceneLoader().LoadNow("Taptoplay", platform::LoadSceneMode::Single);
  EXPECT_EQ(DataController::instance.get(), keeper);
  EXPECT_EQ(keeper->GetGameObject()->GetScene().GetName(), "DontDestroyOnLoad");
}

// Keys absent from the stored text keep their defaults: listHand is not in it and still equals
// DefaultHands(). strDataLoadPref holds the text exactly as it was read.
TEST_F(DataControllerTest, TheStoredRecordIsReadWhenTheKeeperIsCreated) {
  PlayerPrefs::SetString(DataParam::SAVEDATA, R"({"currentLevel":5,"session":2,"offmusic":true})");
  DataController* keeper = CreateKeeper();
  EXPECT_EQ(keeper->saveData.currentLevel, 5);
  EXPECT_EQ(keeper->saveData.session, 2);
  EXPECT_TRUE(keeper->saveData.offmusic);
  EXPECT_EQ(keeper->saveData.listHand, SaveData::DefaultHands());
  EXPECT_EQ(keeper->strDataLoadPref, R"({"currentLevel":5,"session":2,"offmusic":true})");
}

TEST_F(DataControllerTest, EmptyAndBracketTextsMeanNoRecord) {
  for (const char* stored : {"", "[]"}) {
    PlayerPrefs::SetString(DataParam::SAVEDATA, stored);
    DataController* keeper = CreateKeeper();
    // Dirties the live record so that LoadAllData has something to reset: with no record stored it
    // goes back to a new SaveData, whereas ReadPlayer leaves the live one as it is.
    keeper->saveData.session = 11;
    keeper->LoadAllData();
    EXPECT_EQ(keeper->saveData, SaveData{}) << "stored '" << stored << "'";
    EXPECT_FALSE(PlayerPrefs::HasKey(DataController::kUnreadableRecordKey)) << "stored '" << stored << "'";
  }
}

// ReadPlayer changes the live record only when the text parses as one. strDataLoadPref is updated
// even for "[]", so it tells what was read, not what was accepted.
TEST_F(DataControllerTest, ReadPlayerWithNoRecordLeavesTheLiveRecordAlone) {
  DataController* keeper = CreateKeeper();
  keeper->saveData.currentHand = 4;
  keeper->ReadPlayer("[]");
  EXPECT_EQ(keeper->saveData.currentHand, 4);
  EXPECT_EQ(keeper->strDataLoadPref, "[]");
  keeper->ReadPlayer("{ broken");
  EXPECT_EQ(keeper->saveData.currentHand, 4);
  keeper->ReadPlayer(R"({"currentHand":1})");
  EXPECT_EQ(keeper->saveData.currentHand, 1);
}

// The text breaks off inside listHand, after a complete currentLevel of 9. The record still equals
// SaveData{}, so parsing is all or nothing and the 9 is not carried over.
TEST_F(DataControllerTest, ACorruptedRecordLeavesTheDefaultsAndIsKeptAsideBeforeTheNextSave) {
  const std::string corrupted = R"({"currentLevel":9,"listHand":[true,)";
  PlayerPrefs::SetString(DataParam::SAVEDATA, corrupted);
  platform::LogCapture log;
  DataController* keeper = CreateKeeper();
  EXPECT_EQ(keeper->saveData, SaveData{});
  EXPECT_TRUE(log.Contains("unreadable"));
  // The copy has to be made while loading, because the focus loss below replaces SAVEDATA with the
  // defaults and the original text would be gone.
  EXPECT_EQ(PlayerPrefs::GetString(DataController::kUnreadableRecordKey), corrupted);

  LoseFocus();
  EXPECT_EQ(PlayerPrefs::GetString(DataParam::SAVEDATA), game::ToJson(SaveData{}));
  EXPECT_EQ(PlayerPrefs::GetString(DataController::kUnreadableRecordKey), corrupted);
}

// This text is well-formed JSON, but session is a string where a number belongs, and that too
// counts as unreadable.
TEST_F(DataControllerTest, WithAFileStoreTheUnreadableRecordIsCopiedNextToThePreferencesFile) {
  const auto file = root() / "prefs" / "prefs.json";
  {
    // The inner block ends the seeding store before the engine opens its own on the same file. The
    // "prefs" folder does not exist beforehand, so Save has to create it.
    platform::FilePreferenceStore seed(file.string());
    seed.SetString(DataParam::SAVEDATA, "{\"session\": \"many\"}");
    ASSERT_TRUE(seed.Save());
  }
  UseFileStore(file);
  DataController* keeper = CreateKeeper();
  EXPECT_EQ(keeper->saveData, SaveData{});
  std::string copy;
  ASSERT_TRUE(platform::ResourceCache::ReadFile(file.string() + ".savedata.bad", copy));
  EXPECT_EQ(copy, "{\"session\": \"many\"}");
  // With a file store the copy goes to a file of its own, and the preferences key used with the
  // memory store stays unset.
  EXPECT_FALSE(PlayerPrefs::HasKey(DataController::kUnreadableRecordKey));
}

TEST_F(DataControllerTest, LosingFocusWritesTheWholeRecordAndGainingItWritesNothing) {
  DataController* keeper = CreateKeeper();
  keeper->saveData.hightestLevel = 3;
  keeper->saveData.listHand[7] = true;

  engine().QueueInput(InputEvent::Focus(true));
  engine().Step(1.0f / 60.0f);
  // Gaining focus neither flushes the store nor sets the key. Both are checked, since a value
  // could be set without being saved.
  EXPECT_EQ(memoryStore().SaveCount(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(DataParam::SAVEDATA));

  LoseFocus();
  EXPECT_EQ(memoryStore().SaveCount(), 1);
  // tempSaveData keeps the JSON of the last save, the same text that went into the store.
  EXPECT_EQ(keeper->tempSaveData, game::ToJson(keeper->saveData));
  EXPECT_EQ(PlayerPrefs::GetString(DataParam::SAVEDATA), keeper->tempSaveData);
}

TEST_F(DataControllerTest, QuittingWritesTheRecord) {
  DataController* keeper = CreateKeeper();
  keeper->saveData.session = 6;
  engine().QueueInput(InputEvent::Quit());
  engine().Step(1.0f / 60.0f);
  EXPECT_EQ(memoryStore().SaveCount(), 1);
  SaveData stored;
  ASSERT_TRUE(game::ParseSaveData(PlayerPrefs::GetString(DataParam::SAVEDATA), stored));
  EXPECT_EQ(stored.session, 6);
}

// Two launches over one preferences file: what the second sees is what the first had at its
// last loss of focus, not what it had when it was killed.
TEST_F(DataControllerTest, AChangeAfterTheLastLossOfFocusIsLostWhenTheProcessIsKilled) {
  // The file is what links the two launches; a memory store would vanish with the first engine.
  const auto file = root() / "prefs.json";
  UseFileStore(file);
  DataController* keeper = CreateKeeper();
  keeper->saveData.currentLevel = 2;
  keeper->saveData.listHand[3] = true;
  LoseFocus();
  keeper->saveData.currentLevel = 3;  // then the process dies: no focus change, no quit
  // Destroys the first engine without a focus or quit event, and that alone saves nothing. The
  // framework calls TearDown again after the test, which is harmless because resetting an empty
  // pointer does nothing.
  TearDown();

  platform::Engine next;
  next.SetPreferences(std::make_unique<platform::FilePreferenceStore>(file.string()));
  DataController* relaunched = platform::GameObject::Create("DataController")->AddComponent<DataController>();
  EXPECT_EQ(relaunched->saveData.currentLevel, 2);
  EXPECT_TRUE(relaunched->saveData.listHand[3]);
  // The list comes back at its full 20 entries, not cut after the last one that is set.
  EXPECT_EQ(relaunched->saveData.listHand.size(), 20u);
}

// Both keepers are alive when focus is lost, yet one save is counted and level 8 is stored, so
// only the registered instance writes. If the second wrote as well, its level 0 could replace the
// 8.
TEST_F(DataControllerTest, ALaterKeeperNeitherReplacesTheFirstNorOverwritesItsRecord) {
  DataController* first = CreateKeeper("First");
  first->saveData.hightestLevel = 8;
  DataController* second = CreateKeeper("Second");
  EXPECT_EQ(DataController::instance.get(), first);
  EXPECT_EQ(second->saveData.hightestLevel, 0);  // it read the store, which is still empty

  LoseFocus();
  SaveData stored;
  ASSERT_TRUE(game::ParseSaveData(PlayerPrefs::GetString(DataParam::SAVEDATA), stored));
  EXPECT_EQ(stored.hightestLevel, 8);
  EXPECT_EQ(memoryStore().SaveCount(), 1);
}

TEST_F(DataControllerTest, AFailedWriteIsLoggedAndTheRecordStaysInMemory) {
  const auto blocker = root() / "not-a-folder";
  // A regular file stands where the store needs a folder, so prefs.json cannot be created beneath
  // it and each save fails.
  std::ofstream(blocker) << "x";
  UseFileStore(blocker / "prefs.json");
  DataController* keeper = CreateKeeper();
  keeper->saveData.session = 5;
  // Starts after the keeper is created, so the message can only come from the save that follows.
  platform::LogCapture log;
  keeper->SaveData();
  EXPECT_TRUE(log.Contains("could not be written"));
  EXPECT_EQ(keeper->saveData.session, 5);
}

// Focus loss and quitting say "player record saved" only after a write that reached the disk.
TEST_F(DataControllerTest, ThePlayerRecordIsReportedSavedOnlyWhenTheWriteSucceeded) {
  // "writable" picks a usable path or one below a regular file; "quit" picks which of the two
  // handlers is called.
  struct Case {
    const char* what;
    bool writable;
    bool quit;
  };
  const Case cases[] = {
      {"focus, disk fine", true, false},
      {"focus, write fails", false, false},
      {"quit, disk fine", true, true},
      {"quit, write fails", false, true},
  };
  int round = 0;
  for (const Case& c : cases) {
    // Each round gets its own folder, so no round reads preferences that an earlier one saved.
    const auto folder = root() / ("round" + std::to_string(round++));
    std::filesystem::create_directories(folder);
    const auto blocker = folder / "not-a-folder";
    std::ofstream(blocker) << "x";
    UseFileStore(c.writable ? folder / "prefs.json" : blocker / "prefs.json");
    DataController* keeper = CreateKeeper();
    platform::LogCapture log;
    if (c.quit) {
      // The handlers are called directly rather than through queued input, so the counts below
      // belong to this single call.
      keeper->OnApplicationQuit();
    } else {
      keeper->OnApplicationFocus(false);
    }
    EXPECT_EQ(log.Count("player record saved"), c.writable ? 1 : 0) << c.what;
    EXPECT_EQ(log.Count("could not be written"), c.writable ? 0 : 2) << c.what;  // the store's line and the keeper's
    platform::DestroyImmediate(keeper->GetGameObject());                         // the next keeper registers afresh
  }
}

// On a full disk the copy of an unreadable record is not reported as kept.
TEST_F(DataControllerTest, AnUnreadableRecordThatCannotBeCopiedAsideIsReportedSo) {
  const auto file = root() / "prefs.json";
  {
    platform::FilePreferenceStore seed(file.string());
    seed.SetString(DataParam::SAVEDATA, "{\"session\": \"many\"}");
    ASSERT_TRUE(seed.Save());
  }
  testing_support::RecordingFileCalls disk;
  // The stored record is 19 characters long, so with room for 5 its copy cannot be completed. The
  // seeding above ran without this limit, so the preferences file itself is whole.
  disk.spaceLeft = 5;
  engine().SetPreferences(std::make_unique<platform::FilePreferenceStore>(file.string(), &disk));
  platform::LogCapture log;
  CreateKeeper();
  EXPECT_EQ(log.Count("could not be kept as"), 1);
  EXPECT_EQ(log.Count("was kept as"), 0);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".savedata.bad"));
  // A failed copy leaves neither the final file nor a partial one under the .tmp name.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".savedata.bad.tmp"));
}

// Positions count from 0: a negative stored one plays the first level and is saved back as 0.
TEST_F(DataControllerTest, NegativeStoredLevelPositionsReadAsTheFirstLevel) {
  // The text to load and the two positions expected from it; each position is raised to 0 on its
  // own, so -4 becomes 0 while the 2 beside it stays.
  struct Case {
    const char* stored;
    int currentLevel;
    int hightestLevel;
  };
  const Case cases[] = {
      {R"({"currentLevel": -4, "hightestLevel": 2})", 0, 2},
      {R"({"currentLevel": -2147483648})", 0, 0},
      {R"({"currentLevel": 3, "hightestLevel": -1})", 3, 0},
      {R"({"currentLevel": 7, "hightestLevel": 9})", 7, 9},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetString(DataParam::SAVEDATA, c.stored);
    DataController* keeper = CreateKeeper();
    EXPECT_EQ(keeper->saveData.currentLevel, c.currentLevel) << c.stored;
    EXPECT_EQ(keeper->saveData.hightestLevel, c.hightestLevel) << c.stored;
    // SaveData here is the keeper's method, while the next line declares a record of the type with
    // the same name.
    keeper->SaveData();
    SaveData saved;
    ASSERT_TRUE(game::ParseSaveData(PlayerPrefs::GetString(DataParam::SAVEDATA), saved, nullptr));
    EXPECT_EQ(saved.currentLevel, c.currentLevel) << c.stored;
    platform::DestroyImmediate(keeper->GetGameObject());  // the next keeper registers afresh
  }
}

TEST_F(DataControllerTest, CallGDPRActivatesTheConsentObject) {
  DataController* keeper = CreateKeeper();
  platform::GameObject* consent = platform::GameObject::Create("GDPR");
  // Starts inactive so that only CallGDPR can account for the object being active at the end.
  consent->SetActive(false);
  platform::LogCapture log;
  keeper->CallGDPR();  // unset: logged, nothing else
  EXPECT_TRUE(log.Contains("no consent object"));
  keeper->GDPR = consent;
  keeper->CallGDPR();
  EXPECT_TRUE(consent->IsActiveSelf());
}

TEST_F(DataControllerTest, ScenesSetTheKeepersFieldsByName) {
  // Makes the "DataController" type name and its fields known to the prefab loader; without it the
  // text below could not create the component.
  game::RegisterDataComponents(engine().GetRegistry());
  std::string error;
  auto prefab = platform::JsonPrefab::FromText(R"({
    "name": "Loading",
    "children": [
      {"id": "consent", "name": "GDPR", "active": false},
      {"name": "DataController", "components": [
        {"type": "DataController", "maxLevel": 4, "maxHand": 12, "appIDIos": "id1", "GDPR": "#consent"}
      ]}
    ]
  })",
                                               "Loading.json", &error);
  ASSERT_TRUE(prefab) << error;
  prefab->Instantiate();
  // The instance is set during Instantiate, so the test reaches the keeper through it instead of
  // searching the hierarchy. The GDPR field then has to refer to the inactive sibling with the id
  // "consent".
  DataController* keeper = DataController::instance.get();
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->maxLevel, 4);
  EXPECT_EQ(keeper->maxHand, 12);
  EXPECT_EQ(keeper->appIDIos, "id1");
  ASSERT_TRUE(keeper->GDPR);
  EXPECT_EQ(keeper->GDPR->GetName(), "GDPR");
}

}  // namespace
