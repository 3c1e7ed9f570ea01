// The run's shared values and the level catalogue: initial values, the remote text with the
// local asset as fallback, and the hand-over wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_param.h"
#include "data_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"

using game::CreateLevel;
using game::DataParam;
using game::InfoCreateLevel;

namespace {

// Computed during static initialization, so the version is asked for before any engine exists.
// Loading the local asset puts this stamp on the catalogue in place of the version written in the
// text.
const std::string kAppVersion = "ver" + platform::Application::GetVersion();

// Row 3 names prefab 4, so the expected list 1, 2, 4 cannot be mistaken for the level numbers or
// the row positions. Prefabs 3 and 5, which the remote texts use, are left out so that the source
// of a result can be told from its prefabs.
constexpr const char* kLocalCatalogue =
    R"({"version":"0.1","info":[{"level":1,"prefab":1},{"level":2,"prefab":2},{"level":3,"prefab":4}]})";

// Keeps the row order but drops level and version, so a test that cares about those has to check
// them separately.
std::vector<int> Prefabs(const CreateLevel& catalogue) {
  std::vector<int> out;
  for (const InfoCreateLevel& row : catalogue.info) out.push_back(row.prefab);
  return out;
}

class DataParamTest : public data_testing::DataTest {
 protected:
  // Writes the local catalogue and drops any cached copy, so the next load reads this text.
  void ShipLocal(const std::string& text) {
    WriteAsset("TextAsset/Level.txt", text);
    // The lookup is only there to get the pointer that Unload takes. A null result means there is
    // no copy to drop.
    if (auto cached = platform::Resources::Load<platform::TextAsset>("TextAsset/Level")) {
      engine().GetResources().Unload(cached.get());
    }
  }
  // Reads the shared catalogue at the moment of the call, so it has to be called again after each
  // load.
  static std::vector<int> InUse() { return Prefabs(DataParam::createLevel.get()); }
};

// Dirties the shared values under one engine, ends it, and checks under a second engine that
// nothing carried over.
TEST_F(DataParamTest, EveryRunStartsFromTheInitialValues) {
  DataParam::loadDoneLevel = true;
  DataParam::wwwLevel = "x";
  DataParam::createLevel->info.push_back({1, 1});
  DataParam::timeDelayLoadNative = 5.0f;
  DataParam::beginShowInter = DataParam::Clock::now();
  // The first run must end before the next engine starts. GoogleTest calls TearDown again after
  // the test body, so it has to cope with an engine that has already ended.
  TearDown();

  platform::Engine next;
  EXPECT_EQ(DataParam::SAVEDATA, "savedata");
  EXPECT_FLOAT_EQ(DataParam::camHeight, 0.0f);
  EXPECT_FLOAT_EQ(DataParam::camWidth, 0.0f);
  // The smallest time point is the initial value. It can only be back here if the reset replaced
  // the current time assigned above.
  EXPECT_EQ(DataParam::beginShowInter.get(), DataParam::Clock::time_point::min());
  EXPECT_EQ(DataParam::timeDelayShowCollapsible.get(), DataParam::Clock::time_point::min());
  EXPECT_FLOAT_EQ(DataParam::timeDelayLoadNative, 30.0f);
  // Compares the whole catalogue, so the row {1, 1} pushed in the first run must be gone as well.
  EXPECT_EQ(DataParam::createLevel.get(), CreateLevel{});
  EXPECT_EQ(DataParam::createLevel->version, "0.1");
  EXPECT_EQ(DataParam::wwwLevel.get(), "");
  EXPECT_FALSE(DataParam::loadDoneLevel);
  EXPECT_FALSE(DataParam::showOpenAds);
  EXPECT_FALSE(DataParam::isShowRating);
  EXPECT_TRUE(DataParam::actionBtn->Empty());
}

TEST_F(DataParamTest, NoRemoteTextReadsTheLocalAssetAndStampsTheAppVersion) {
  ShipLocal(kLocalCatalogue);
  for (const char* remote : {"", "[]"}) {
    // Emptied on each pass; otherwise the second text could pass on the rows that the first one
    // loaded.
    DataParam::createLevel = CreateLevel{};
    DataParam::wwwLevel = remote;
    DataParam::LoadInfoLevel();
    EXPECT_EQ(InUse(), (std::vector<int>{1, 2, 4})) << "remote '" << remote << "'";
    // The text itself says "0.1", so this also shows that the stamp replaces the version that was
    // read.
    EXPECT_EQ(DataParam::createLevel->version, kAppVersion);
  }
}

TEST_F(DataParamTest, ARemoteCatalogueSetsThePlayOrderByRowPosition) {
  ShipLocal(kLocalCatalogue);
  // A remote catalogue is used only if each template it names exists, so both prefabs in the text
  // below have to be registered first.
  RegisterTemplate(3);
  RegisterTemplate(1);
  // The rows are deliberately irregular: the second calls itself level 9, the third has no level,
  // and prefab 3 appears twice. None of this makes the catalogue unusable, and the rows keep their
  // places.
  DataParam::wwwLevel = R"({"version":"remote-7","info":[{"level":1,"prefab":3},{"level":9,"prefab":1},{"prefab":3}]})";
  DataParam::LoadInfoLevel();
  const CreateLevel& catalogue = DataParam::createLevel.get();
  ASSERT_EQ(catalogue.info.size(), 3u);
  EXPECT_EQ(game::TemplatePath(catalogue.info[0]), "Levels/Level3");  // shown as level 1
  EXPECT_EQ(catalogue.info[1].level, 9);
  EXPECT_EQ(catalogue.info[2].level, 0);     // a missing member reads as 0
  EXPECT_EQ(catalogue.version, "remote-7");  // only the local load stamps the version
}

TEST_F(DataParamTest, ATemplateFileUnderTheResourceRootCountsAsExisting) {
  // Nothing is registered in this test, so this file is the only thing that can make prefab 5
  // exist.
  WriteAsset("Levels/Level5.json", R"({"name": "Level5"})");
  ShipLocal(kLocalCatalogue);
  DataParam::wwwLevel = R"({"version":"r","info":[{"level":1,"prefab":5}]})";
  DataParam::LoadInfoLevel();
  // Prefab 5 is not in the local catalogue, so this result can only come from the remote text.
  EXPECT_EQ(InUse(), std::vector<int>{5});
}

TEST_F(DataParamTest, ARemoteSyntaxErrorFallsBackToTheLocalAssetForTheRestOfTheRun) {
  ShipLocal(kLocalCatalogue);
  // With template 3 present, the syntax error is the only reason left to turn the first text down.
  RegisterTemplate(3);
  DataParam::wwwLevel = R"({"version":"r","info":[{"level":1,"prefab":3})";  // unclosed
  DataParam::LoadInfoLevel();
  EXPECT_EQ(InUse(), (std::vector<int>{1, 2, 4}));

  // Clears the rows so that the second load has to read the local asset again and cannot pass on
  // what the first one left.
  DataParam::createLevel = CreateLevel{};
  DataParam::LoadInfoLevel();
  EXPECT_EQ(InUse(), (std::vector<int>{1, 2, 4}));

  // Even a good text delivered later is not trusted again in this run.
  DataParam::wwwLevel = R"({"version":"r","info":[{"level":1,"prefab":3}]})";
  // This text would give prefab 3 in a fresh run, but the syntax error met by the first load still
  // rules the remote source out.
  DataParam::LoadInfoLevel();
  EXPECT_EQ(InUse(), (std::vector<int>{1, 2, 4}));
  // The stamp confirms the local source, since a remote catalogue would have kept its version "r".
  EXPECT_EQ(DataParam::createLevel->version, kAppVersion);
}

TEST_F(DataParamTest, AValidRemoteTextThatIsNoUsableCatalogueFallsBackToTheLocalAsset) {
  ShipLocal(kLocalCatalogue);
  // Template 3 exists, so the cases that name only prefab 3 are refused for their form. The last
  // case is well formed and fails only because of prefab 99.
  RegisterTemplate(3);
  const char* const cases[] = {
      R"([{"level":1,"prefab":3}])",                                   // a list, not a catalogue
      R"("text")",                                                     //
      R"({"version":2,"info":[{"level":1,"prefab":3}]})",              // a member of another type
      R"({"version":"r","info":{"level":1,"prefab":3}})",              //
      R"({"version":"r","info":[{"level":1,"prefab":"3"}]})",          //
      R"({"version":"r","info":[{"level":1,"prefab":3.5}]})",          //
      R"({"version":"r","info":[3]})",                                 //
      R"({"version":"r","rows":[],"info":[{"level":1,"prefab":3}]})",  // a member the format lacks
      R"({"version":"r","info":[{"level":1,"prefab":3,"hard":true}]})",
      R"({"version":"r","Info":[{"level":1,"prefab":3}]})",                          // names are case-sensitive
      R"({"version":"r","info":[]})",                                                // no rows to play
      R"({"version":"r"})",                                                          //
      R"({"version":"r","info":[{"level":1,"prefab":3},{"level":2,"prefab":99}]})",  // no Level99
  };
  for (const char* remote : cases) {
    // Reset for each case, so the local rows expected below come from this load and not from the
    // one before.
    DataParam::createLevel = CreateLevel{};
    DataParam::wwwLevel = remote;
    // A new capture for each case keeps an earlier warning from satisfying the check for a later
    // text.
    platform::LogCapture log;
    DataParam::LoadInfoLevel();
    EXPECT_EQ(InUse(), (std::vector<int>{1, 2, 4})) << remote;
    EXPECT_TRUE(log.Contains("unusable")) << remote;
  }
  // A shape fault is not remembered: a usable text later in the run is used.
  DataParam::wwwLevel = R"({"version":"r","info":[{"level":1,"prefab":3}]})";
  // Differs from the syntax error test: all the texts above were valid JSON, so the remote source
  // stays open and prefab 3 is taken.
  DataParam::LoadInfoLevel();
  EXPECT_EQ(InUse(), std::vector<int>{3});
}

TEST_F(DataParamTest, NoRemoteTextAndNoLocalAssetLeaveAnEmptyCatalogue) {
  DataParam::LoadInfoLevel();
  EXPECT_TRUE(DataParam::createLevel->info.empty());
  // "0.1" is the initial value. With no asset to load, the version is not stamped either.
  EXPECT_EQ(DataParam::createLevel->version, "0.1");
}

TEST_F(DataParamTest, AMissingLocalAssetKeepsWhatWasLoaded) {
  RegisterTemplate(3);
  DataParam::wwwLevel = R"({"version":"r","info":[{"level":1,"prefab":3}]})";
  DataParam::LoadInfoLevel();
  // No local asset was written, so this call finds nothing and must leave both the remote rows and
  // the version "r" alone. An asset that exists but has no rows still changes the version, as the
  // next test shows.
  DataParam::ReadFromLocal();
  EXPECT_EQ(InUse(), std::vector<int>{3});
  EXPECT_EQ(DataParam::createLevel->version, "r");
}

TEST_F(DataParamTest, ALocalTextWithoutRowsKeepsTheRowsAndOnlyStampsTheVersion) {
  // In order: no text, an empty list, a catalogue without rows, a text cut off in the middle, and
  // a member of the wrong type. All of them must have the same effect.
  const char* const cases[] = {"", "[]", R"({"version":"0.1","info":[]})", "{\"version\": ", R"({"info":"many"})"};
  RegisterTemplate(3);
  for (const char* local : cases) {
    ShipLocal(local);
    // Put back before each case. Two rows with prefab 3 match none of the local texts, so finding
    // them afterwards proves that the rows were kept.
    DataParam::createLevel = CreateLevel{"remote", {{1, 3}, {2, 3}}};
    DataParam::ReadFromLocal();
    EXPECT_EQ(InUse(), (std::vector<int>{3, 3})) << "local '" << local << "'";
    EXPECT_EQ(DataParam::createLevel->version, kAppVersion) << "local '" << local << "'";
  }
}

TEST_F(DataParamTest, AnUnreadableLocalAssetIsReportedWithItsName) {
  // The prefab is written as text where a number is needed, which makes the single row unreadable.
  ShipLocal(R"({"version":"0.1","info":[{"level":1,"prefab":"one"}]})");
  platform::LogCapture log;
  DataParam::ReadFromLocal();
  EXPECT_TRUE(log.Contains("'TextAsset/Level'"));
  // The faulty row is the first in the list, so the message counts rows from 1.
  EXPECT_TRUE(log.Contains("row 1"));
}

TEST_F(DataParamTest, WaitForLoadingCompletesAfterItsGameTimeNotOnTheFrameItStarts) {
  // A coroutine needs a component to run on, and a plain one will do because WaitForLoading
  // touches only the shared values.
  auto* owner = platform::GameObject::Create("LoadingPanel")->AddComponent<platform::Component>();
  owner->StartCoroutine(DataParam::WaitForLoading(1.0f));
  EXPECT_FALSE(DataParam::loadDoneLevel);
  engine().Step(1.0f / 60.0f);
  EXPECT_FALSE(DataParam::loadDoneLevel);
  // Brings the total to about 0.92 s, still short of the 1 s asked for. The 0.15 s step below
  // takes it to about 1.07 s.
  engine().StepSeconds(0.9f);
  EXPECT_FALSE(DataParam::loadDoneLevel);
  engine().StepSeconds(0.15f);
  EXPECT_TRUE(DataParam::loadDoneLevel);
}

TEST_F(DataParamTest, WaitForLoadingFollowsTheTimeScale) {
  auto* owner = platform::GameObject::Create("LoadingPanel")->AddComponent<platform::Component>();
  // Set before the coroutine starts, so none of the 5 s stepped below counts towards its wait.
  platform::Time::SetTimeScale(0.0f);
  owner->StartCoroutine(DataParam::WaitForLoading(1.0f));
  engine().StepSeconds(5.0f);
  EXPECT_FALSE(DataParam::loadDoneLevel);  // stopped time never gets there
  platform::Time::SetTimeScale(0.5f);
  engine().StepSeconds(1.5f);
  EXPECT_FALSE(DataParam::loadDoneLevel);  // half speed: 1.5 s real is 0.75 s of game time
  // Adds 0.3 s of game time to the 0.75 s so far, which makes 1.05 s and passes the 1 s wait.
  engine().StepSeconds(0.6f);
  EXPECT_TRUE(DataParam::loadDoneLevel);
}

}  // namespace

namespace {

// The catalogue the game ships, read the way the game reads it.
TEST(ShippedCatalogueTest, TheShippedCatalogueNumbersItsRowsInOrderAndPlaysEveryTemplateOnce) {
  platform::Log::SetConsoleOutput(false);
  // Started with default settings and without the fixture, so assets come from the engine's usual
  // root and not from a temporary folder.
  platform::Engine engine;
  platform::LogCapture log;
  DataParam::ReadFromLocal();
  EXPECT_FALSE(log.Contains("unreadable"));
  const CreateLevel& catalogue = DataParam::createLevel.get();
  ASSERT_FALSE(catalogue.info.empty());
  // The rows may play the templates in any order (the first ones teach), but each exactly once.
  std::vector<int> prefabs;
  for (size_t i = 0; i < catalogue.info.size(); ++i) {
    // Row i must carry level i + 1, so the numbers start at 1 and have no gaps.
    EXPECT_EQ(catalogue.info[i].level, static_cast<int>(i) + 1);
    prefabs.push_back(catalogue.info[i].prefab);
  }
  std::sort(prefabs.begin(), prefabs.end());
  // Once sorted, n rows must read 1 to n. A repeat or a gap shows as a mismatch: 1, 2, 2, 4 fails
  // at index 2, where 3 is expected.
  for (size_t i = 0; i < prefabs.size(); ++i) EXPECT_EQ(prefabs[i], static_cast<int>(i) + 1);
  EXPECT_EQ(catalogue.version, kAppVersion);
  // The console switch is static and outlasts this engine, so it is turned back on for the tests
  // that follow.
  platform::Log::SetConsoleOutput(true);
}

}  // namespace
