// Seeded mutation runs over the readers of stored and remote text: whatever the text, nothing
// crashes, a reader either accepts a record that survives its own round trip or leaves its
// target exactly as it was, and the keeper and the catalogue fall back to their defaults.
// Run under the sanitize preset to also catch memory faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/create_level.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "data/record_json.h"
#include "data/save_data.h"
#include "data_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/resources.h"

using game::CreateLevel;
using game::DataParam;
using game::SaveData;

namespace {

// Rewrites texts in the ways damaged storage and sloppy remote values tend to: flipped bytes,
// JSON punctuation dropped in, pieces cut out, repeated or spliced from another text, numbers
// blown up, and deep nesting.
class Mutator {
 public:
  // The same seed gives the same texts on each run with one standard library, so a failure can be
  // repeated. The distribution's algorithm is left to the library, so another one may produce
  // other texts. At least one seed text is needed, because Next indexes the list without checking.
  Mutator(std::uint32_t seed, std::vector<std::string> seeds) : rng_(seed), seeds_(std::move(seeds)) {}

  // Starts from an untouched copy of a seed text each time and applies one to four edits on top of
  // each other, so damage never builds up from one call to the next.
  std::string Next() {
    std::string text = seeds_[Pick(seeds_.size())];
    const int rounds = 1 + static_cast<int>(Pick(4));
    for (int i = 0; i < rounds; ++i) Mutate(text);
    return text;
  }

 private:
  // Returns an index from 0 to n - 1. Zero is handled apart because n - 1 would wrap round to the
  // largest size_t.
  size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  // Applies one of seven edits, chosen evenly. The text may be empty or hold any bytes by now, so
  // each edit has to work at any length.
  void Mutate(std::string& text) {
    // Besides JSON punctuation, the list holds values at the edges: 1e400 is too large for a
    // double, 18446744073709551616 is 2 to the power 64, and the byte 0xff cannot occur in UTF-8.
    // The NUL is built with a count because a string made from a plain literal would stop before
    // it.
    static const std::string kTokens[] = {"{",
                                          "}",
                                          "[",
                                          "]",
                                          "\"",
                                          ":",
                                          ",",
                                          "-",
                                          ".",
                                          "e",
                                          "0",
                                          "9",
                                          "true",
                                          "false",
                                          "null",
                                          "\\u0000",
                                          "\\",
                                          "1e400",
                                          "18446744073709551616",
                                          "\"info\"",
                                          "\"prefab\"",
                                          "\"listHand\"",
                                          "\xff",
                                          std::string(1, '\0')};
    // May equal the length. insert, erase and substr all accept that position, while indexing a
    // character there would not be a valid edit.
    const size_t at = Pick(text.size() + 1);
    switch (Pick(7)) {
      case 0:
        // Flips a single bit of one byte. An empty text is skipped because Pick(0) returns 0, and
        // there is no character at that index.
        if (!text.empty()) text[Pick(text.size())] ^= static_cast<char>(1u << Pick(8));
        break;
      case 1: text.insert(at, kTokens[Pick(std::size(kTokens))]); break;
      // Removes one to eight characters. erase stops at the end of the text, so the count needs no
      // limit here.
      case 2: text.erase(at, Pick(8) + 1); break;
      case 3: {
        // Taken as a separate string before the insertion, and put back at a position drawn anew,
        // so the repeat may land anywhere in the text.
        const std::string piece = text.substr(at, Pick(16) + 1);
        text.insert(Pick(text.size() + 1), piece);
        break;
      }
      case 4: {
        const std::string& other = seeds_[Pick(seeds_.size())];
        const size_t from = Pick(other.size() + 1);
        // Joins the head of this text to the tail of a seed. Either part may be empty, so the
        // result can be a plain cut or a whole seed text.
        text = text.substr(0, at) + other.substr(from);
        break;
      }
      case 5: {
        const size_t digit = text.find_first_of("0123456789", at);
        // Puts 1 to 25 nines in front of the digit. With ten of them a 5 becomes 99999999995, well
        // beyond 32 bits.
        if (digit != std::string::npos) text.insert(digit, std::string(Pick(25) + 1, '9'));
        break;
      }
      default: {
        // Adds 1 to 400 opening brackets with nothing to close them.
        const size_t depth = Pick(400) + 1;
        text.insert(at, std::string(depth, Pick(2) ? '[' : '{'));
        break;
      }
    }
  }

  // Each choice draws from this one generator, so adding or removing a draw changes all the texts
  // after it.
  std::mt19937 rng_;
  std::vector<std::string> seeds_;
};

// Mixes full records with a partial one, a short skin list and two texts that hold no record, so
// mutation starts from each kind of input the reader has to tell apart.
std::vector<std::string> SaveSeeds() {
  SaveData changed;
  changed.currentLevel = 17;
  changed.hightestLevel = 19;
  changed.listHand[3] = true;
  changed.offsound = true;
  return {game::ToJson(SaveData{}),      game::ToJson(changed), R"({"currentLevel":5})", "[]", "",
          R"({"listHand":[true,false]})"};
}

// Covers rows that lack a level or a prefab as well as the layout written by ToCatalogueFileText.
// A missing prefab reads as 0, which names no template, so the second text is readable but not
// usable as it stands.
std::vector<std::string> CatalogueSeeds() {
  return {R"({"version":"0.1","info":[{"level":1,"prefab":1},{"level":2,"prefab":2}]})",
          R"({"version":"r","info":[{"level":1,"prefab":3},{"prefab":4},{"level":3}]})",
          game::ToCatalogueFileText(CreateLevel{"0.1", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}}), R"({"info":[]})", "[]"};
}

TEST(RecordFuzzTest, TheSaveRecordReaderAcceptsOnlyStableRecordsAndOtherwiseChangesNothing) {
  Mutator mutator(0x5a7ed, SaveSeeds());
  // Differs from a new record in its session and in the length of its skin list, so a reader that
  // fails halfway but has already written something is caught.
  SaveData sentinel;
  sentinel.session = -7;
  sentinel.listHand.assign(3, true);
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = mutator.Next();
    SaveData read = sentinel;
    if (game::ParseSaveData(text, read)) {
      ++accepted;
      // The target went in with only three entries, so an accepted text must have replaced the
      // list and filled it up.
      ASSERT_GE(read.listHand.size(), static_cast<size_t>(SaveData::kHandCount)) << text;
      SaveData again;
      // The records are compared, not the texts, because the input may contain spacing or unknown
      // members that writing does not bring back.
      ASSERT_TRUE(game::ParseSaveData(game::ToJson(read), again)) << text;
      ASSERT_EQ(again, read) << text;
    } else {
      ASSERT_EQ(read, sentinel) << text;
    }
  }
  // The mutations must leave some texts readable, or the accepting path went untested.
  EXPECT_GT(accepted, 100);
}

TEST(RecordFuzzTest, TheCatalogueReaderAcceptsOnlyStableCataloguesAndOtherwiseChangesNothing) {
  Mutator mutator(0xca7a1, CatalogueSeeds());
  const CreateLevel sentinel{"sentinel", {{9, 9}}};
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = mutator.Next();
    CreateLevel read = sentinel;
    if (game::ParseCreateLevel(text, read)) {
      ++accepted;
      CreateLevel again;
      ASSERT_TRUE(game::ParseCreateLevel(game::ToJson(read), again)) << text;
      ASSERT_EQ(again, read) << text;
      // The same target is used for the second round trip, so a successful read must also replace
      // what the first one left there.
      ASSERT_TRUE(game::ParseCreateLevel(game::ToCatalogueFileText(read), again)) << text;
      ASSERT_EQ(again, read) << text;
    } else {
      ASSERT_EQ(read, sentinel) << text;
    }
  }
  EXPECT_GT(accepted, 100);
}

TEST(RecordFuzzTest, DeepNestingIsRejectedWithoutExhaustingTheStack) {
  // Only the square bracket really nests. A second "{" is already a syntax error, since an object
  // must go on with a quoted name.
  for (const char open : {'[', '{'}) {
    const std::string deep(200000, open);
    SaveData record;
    EXPECT_FALSE(game::ParseSaveData(deep, record));
    CreateLevel catalogue;
    EXPECT_FALSE(game::ParseCreateLevel(deep, catalogue));
  }
  // This text is correct JSON, so it cannot be turned down for missing brackets. The reader has to
  // refuse it for its depth or because it is not a catalogue.
  std::string balanced = std::string(100000, '[') + std::string(100000, ']');
  CreateLevel catalogue;
  EXPECT_FALSE(game::ParseCreateLevel(balanced, catalogue));
  // Places the nesting under a member that the catalogue does have, so an early refusal of a
  // top-level list no longer helps.
  balanced = R"({"info":)" + balanced + "}";
  EXPECT_FALSE(game::ParseCreateLevel(balanced, catalogue));
}

class RecordFuzzEngineTest : public data_testing::DataTest {};

TEST_F(RecordFuzzEngineTest, TheKeeperEndsEveryLoadWithTheStoredRecordOrTheDefaultOne) {
  auto* keeper = platform::GameObject::Create("DataController")->AddComponent<game::DataController>();
  Mutator mutator(0xda7a, SaveSeeds());
  for (int i = 0; i < 5000; ++i) {
    const std::string text = mutator.Next();
    platform::PlayerPrefs::SetString(DataParam::SAVEDATA, text);
    keeper->saveData.session = 1234;  // progress of the run that a load must replace
    keeper->LoadAllData();
    SaveData expected;
    // A failed parse leaves its target alone, so expected stays a new record both for text that
    // counts as no record and for text that cannot be read. Only the second kind must also be kept
    // under the separate key.
    if (!game::IsNoRecordText(text) && !game::ParseSaveData(text, expected)) {
      ASSERT_EQ(platform::PlayerPrefs::GetString(game::DataController::kUnreadableRecordKey), text);
    }
    ASSERT_EQ(keeper->saveData, expected) << text;
  }
}

// Remote texts against a shipped catalogue of templates 1 to 4: the catalogue in use is the
// remote one only when it is readable, has rows and names existing templates.
TEST_F(RecordFuzzEngineTest, TheCatalogueInUseIsAUsableRemoteOneOrTheLocalOne) {
  const CreateLevel local{"0.1", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}};
  Mutator mutator(0x7e40, CatalogueSeeds());
  int remoteUsed = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::string remote = mutator.Next();
    // Each text gets its own engine because a remote syntax error shuts out the remote source for
    // the rest of a run. With one shared engine, the first broken text would decide all the later
    // results.
    platform::Engine::Settings settings;
    settings.assetsDir = root().string();
    // Ends the fixture's engine on the first pass, before another one starts. On later passes it
    // is already gone, and the previous run ended with its loop body.
    TearDown();
    platform::Engine run(settings);
    WriteAsset("TextAsset/Level.txt", game::ToJson(local));
    for (int n = 1; n <= 4; ++n) RegisterTemplate(n);

    DataParam::wwwLevel = remote;
    DataParam::LoadInfoLevel();

    CreateLevel expected = local;
    expected.version = "ver" + platform::Application::GetVersion();
    CreateLevel parsed;
    // Repeats the conditions for a usable remote text independently of LoadInfoLevel. A row
    // without a prefab reads as 0 and falls outside 1 to 4, which sends the whole catalogue back
    // to the local one.
    if (!game::IsNoRecordText(remote) && game::ParseCreateLevel(remote, parsed) && !parsed.info.empty() &&
        std::all_of(parsed.info.begin(), parsed.info.end(),
                    [](const auto& row) { return row.prefab >= 1 && row.prefab <= 4; })) {
      // Taken over with its own version, since only the local load stamps one.
      expected = parsed;
      ++remoteUsed;
    }
    ASSERT_EQ(DataParam::createLevel.get(), expected) << remote;
  }
  // Makes sure the remote branch was reached at all; without it the test could pass on fallbacks
  // alone.
  EXPECT_GT(remoteUsed, 5);
}

// Damaged shipped assets: the catalogue keeps what a first good load gave and is stamped.
TEST_F(RecordFuzzEngineTest, ADamagedLocalAssetKeepsTheRowsAlreadyLoaded) {
  const CreateLevel loaded{"remote", {{1, 2}, {2, 1}}};
  Mutator mutator(0x10ca1, CatalogueSeeds());
  for (int i = 0; i < 1500; ++i) {
    const std::string local = mutator.Next();
    // Drops the copy left by the previous pass, or the new text would never be read. On the first
    // pass there is no asset yet and nothing to drop.
    if (auto cached = platform::Resources::Load<platform::TextAsset>("TextAsset/Level")) {
      engine().GetResources().Unload(cached.get());
    }
    WriteAsset("TextAsset/Level.txt", local);
    // Restored on each pass, because a readable text in an earlier one has replaced these rows.
    DataParam::createLevel = loaded;
    DataParam::ReadFromLocal();

    CreateLevel expected = loaded;
    CreateLevel parsed;
    // Unlike the remote case there is no check on templates: local rows count even if they name a
    // prefab that does not exist.
    if (!game::IsNoRecordText(local) && game::ParseCreateLevel(local, parsed) && !parsed.info.empty()) {
      expected = parsed;
    }
    // Applies in both cases, so even a readable text loses its own version to the stamp.
    expected.version = "ver" + platform::Application::GetVersion();
    ASSERT_EQ(DataParam::createLevel.get(), expected) << local;
  }
}

}  // namespace
