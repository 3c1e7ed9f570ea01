// Languages and terms from files: lookup, the fallbacks for missing terms and languages,
// region suffixes and disabled languages, labels that follow language changes, the choice
// kept across launches, and bad files reported by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/text_target.h"
#include "platform/localization/localization_manager.h"
#include "platform/localization/localization_module.h"
#include "platform/localization/localize.h"

using namespace platform;

namespace {

// A label that only remembers what it was told to show.
class FakeLabel : public Component, public TextTarget {
 public:
  const std::string& GetText() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    ++writes;
  }
  std::string text;
  // Counts the calls to SetText, which tells an untouched label from one that was given the same
  // text again.
  int writes = 0;
};

// The gaps are deliberate. Vietnamese lacks "Use", French has an empty "win1", and "onlyEnglish"
// is in the English file alone, so each leads to a fallback. Spanish has terms but is disabled,
// and German takes its terms from "deutsch.json" and not from a file named after its code.
const std::map<std::string, std::string> kFiles = {
    {"languages.json", R"({"languages": [
        {"name": "English", "code": "en"},
        {"name": "Vietnamese", "code": "vi", "enabled": true},
        {"name": "French", "code": "fr"},
        {"name": "Spanish", "code": "es", "enabled": false},
        {"name": "German", "code": "de", "file": "deutsch"}
     ]})"},
    {"en.json", R"({"Level": "Level xx", "Use": "Use", "win1": "Awesome!", "onlyEnglish": "Only in English"})"},
    {"vi.json", R"({"Level": "Cấp xx"})"},
    {"fr.json", R"({"Level": "Niveau xx", "Use": "Utiliser", "win1": ""})"},
    {"es.json", R"({"Level": "Nivel xx"})"},
    {"deutsch.json", R"({"Level": "Stufe xx"})"},
};

// Gives each test its own folder of language files. The engine is not made until Start(), so a
// test can change or remove files before anything reads them.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep runs side by side from sharing a folder.
    root_ =
        std::filesystem::temp_directory_path() / ("reelhand-loc-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::create_directories(root_ / "Localization");
    for (const auto& [name, text] : kFiles) Write(name, text);
    Log::SetConsoleOutput(false);
  }
  ~LocalizationTest() override {
    // The engine goes first, so it is no longer there when its resource folder is deleted.
    engine_.reset();
    std::filesystem::remove_all(root_);
    Log::SetConsoleOutput(true);
  }

  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the next line runs. An existing file is replaced.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / "Localization" / name) << text; }

  /// A fresh engine on the test's resource folder, with `store` as its preferences.
  Engine& Start(std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>()) {
    // Ends the old engine before the new one is built; assigning alone would have both alive for a
    // moment. Labels and references taken from the old engine are no longer usable after this.
    engine_.reset();
    Engine::Settings settings;
    settings.assetsDir = root_.string();
    engine_ = std::make_unique<Engine>(settings);
    // Languages load on first use, not when the engine is made, so a choice stored in `store` is
    // in place before the manager looks for it.
    engine_->SetPreferences(std::move(store));
    return *engine_;
  }

  // The label is added before the term is set, because SetTerm writes the translation straight
  // away and needs something to write to. `binding` is optional and receives the Localize
  // component.
  FakeLabel* MakeLabel(const std::string& name, const std::string& term, Localize** binding = nullptr) {
    GameObject* go = GameObject::Create(name);
    auto* label = go->AddComponent<FakeLabel>();
    auto* localize = go->AddComponent<Localize>();
    localize->SetTerm(term);
    if (binding) *binding = localize;
    return label;
  }

  std::filesystem::path root_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(LocalizationTest, TheFirstEnabledLanguageStartsAndTermsTranslate) {
  Start();
  LocalizationManager& loc = LocalizationManager::Get();
  // The preferences are empty, so the first enabled language in the list is used.
  EXPECT_EQ(loc.GetCurrentLanguage(), "English");
  EXPECT_EQ(loc.GetCurrentLanguageCode(), "en");
  EXPECT_EQ(loc.GetTranslation("Level"), "Level xx");
  // The order is that of the list in the file, and Spanish is left out as disabled. Passing false
  // below counts it in, which makes five.
  EXPECT_EQ(loc.GetAllLanguages(), (std::vector<std::string>{"English", "Vietnamese", "French", "German"}));
  EXPECT_EQ(loc.GetAllLanguages(false).size(), 5u);
  ASSERT_TRUE(loc.SetCurrentLanguage("French"));
  EXPECT_EQ(loc.GetTranslation("Level"), "Niveau xx");
  ASSERT_TRUE(loc.SetCurrentLanguage("German"));  // terms from the file the list names
  EXPECT_EQ(loc.GetTranslation("Level"), "Stufe xx");
}

TEST_F(LocalizationTest, AMissingTermFallsBackToTheFirstLanguageThenToItself) {
  Start();
  LocalizationManager& loc = LocalizationManager::Get();
  struct Case {
    const char* language;
    const char* term;
    const char* expected;
  };
  const Case cases[] = {
      {"French", "Use", "Utiliser"},                 // its own text
      {"French", "onlyEnglish", "Only in English"},  // lacking: the first language's
      {"French", "win1", "Awesome!"},                // empty counts as lacking
      {"Vietnamese", "Use", "Use"},
      {"French", "win99", "win99"},  // nobody has it: the term itself
      {"English", "win99", "win99"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(loc.SetCurrentLanguage(c.language));
    EXPECT_EQ(loc.GetTranslation(c.term), c.expected) << c.language << " / " << c.term;
  }
  ASSERT_TRUE(loc.SetCurrentLanguage("Vietnamese"));
  std::string text;
  // Unlike GetTranslation, this looks in the current language only. English has the term, yet the
  // answer is false because Vietnamese does not.
  EXPECT_FALSE(loc.TryGetTranslation("onlyEnglish", text));
  EXPECT_TRUE(loc.TryGetTranslation("Level", text));
  EXPECT_EQ(text, "Cấp xx");
}

TEST_F(LocalizationTest, FindingALanguageByName) {
  Start();
  LocalizationManager& loc = LocalizationManager::Get();
  struct Case {
    const char* name;
    bool ignoreRegionSuffix;
    bool skipDisabled;
    const char* expected;
  };
  // The result is the name as the list spells it, so "french (Canada)" finds "French": case is
  // ignored, and the part in brackets is dropped if the first flag allows it. An empty result
  // means no match. Disabled Spanish is found only when the second flag is false.
  const Case cases[] = {
      {"English", true, true, "English"},
      {"English (US)", true, true, "English"},
      {"English (US)", false, true, ""},
      {"french (Canada)", true, true, "French"},
      {"Spanish", true, true, ""},
      {"Spanish", true, false, "Spanish"},
      {"Spanish (Mexico)", true, false, "Spanish"},
      {"Klingon", true, false, ""},
      {"", true, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(loc.FindLanguage(c.name, c.ignoreRegionSuffix, true, c.skipDisabled), c.expected) << c.name;
    // HasLanguage must agree with FindLanguage: it is true exactly when the name found is not
    // empty. The first character of `expected` is the terminator only for an empty string.
    EXPECT_EQ(loc.HasLanguage(c.name, c.ignoreRegionSuffix, true, c.skipDisabled), *c.expected != '\0') << c.name;
  }
}

TEST_F(LocalizationTest, HasLanguageLoadsOnlyWhenAllowedTo) {
  Start();
  LocalizationManager& loc = LocalizationManager::Get();
  // The third argument says whether the lookup may load the files. Without that leave English is
  // not known yet, and asking must not start a load as a side effect.
  EXPECT_FALSE(loc.HasLanguage("English", true, false, true));
  EXPECT_FALSE(loc.IsInitialized());
  EXPECT_TRUE(loc.HasLanguage("English", true, true, true));
  EXPECT_TRUE(loc.IsInitialized());
}

TEST_F(LocalizationTest, AnUnknownOrDisabledLanguageChangesNothing) {
  Start();
  LogCapture log;
  LocalizationManager& loc = LocalizationManager::Get();
  int changes = 0;
  loc.onLanguageChanged.Add([&] { ++changes; });
  FakeLabel* label = MakeLabel("label", "Level");
  // Making the label has already written to it, so later counts are compared with this one and not
  // with zero.
  const int writes = label->writes;
  EXPECT_FALSE(loc.SetCurrentLanguage("Spanish"));
  EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
  EXPECT_EQ(loc.GetCurrentLanguage(), "English");
  EXPECT_EQ(label->writes, writes);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(log.Contains("'Klingon'"));
  // A refused language must not be stored either, or the next launch would start from it.
  EXPECT_FALSE(engine_->GetPreferences().HasKey(LocalizationManager::kLanguagePreference));
  // A region-suffixed name chooses the language itself.
  EXPECT_TRUE(loc.SetCurrentLanguage("French (France)"));
  EXPECT_EQ(loc.GetCurrentLanguage(), "French");
  // Only the accepted change notifies; the two refused ones added nothing.
  EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, BoundLabelsFollowTheLanguage) {
  Start();
  Localize* binding = nullptr;
  FakeLabel* shown = MakeLabel("shown", "Level", &binding);
  FakeLabel* hidden = MakeLabel("hidden", "Use");
  EXPECT_EQ(shown->text, "Level xx");
  EXPECT_EQ(binding->GetTerm(), "Level");
  hidden->GetGameObject()->SetActive(false);

  // `hidden` got its English text before it was switched off, and it keeps that text through this
  // change.
  LocalizationManager::Get().SetCurrentLanguage("French");
  EXPECT_EQ(shown->text, "Niveau xx");
  EXPECT_EQ(hidden->text, "Use");  // not following while inactive...
  hidden->GetGameObject()->SetActive(true);
  EXPECT_EQ(hidden->text, "Utiliser");  // ...and up to date as soon as it shows

  // A label set while inactive shows its translation at once.
  hidden->GetGameObject()->SetActive(false);
  // The object is inactive, so there is no later activation to rely on: SetTerm itself has to
  // write the text.
  hidden->GetGameObject()->GetComponent<Localize>()->SetTerm("Level");
  EXPECT_EQ(hidden->text, "Niveau xx");

  // Setting the same term again starts from the translation, not from an edited text.
  shown->SetText("Niveau 5/120");
  // The term is unchanged but must still be written. Returning early for an equal term would leave
  // "Niveau 5/120" on show.
  binding->SetTerm("Level");
  EXPECT_EQ(shown->text, "Niveau xx");

  // A destroyed label is forgotten.
  DestroyImmediate(shown->GetGameObject());
  // This change would reach the destroyed label if it were still following the language.
  EXPECT_TRUE(LocalizationManager::Get().SetCurrentLanguage("English"));
}

TEST_F(LocalizationTest, ALabelWithNoTextToShowIsReported) {
  Start();
  LogCapture log;
  GameObject* go = GameObject::Create("bare");
  // The object has no text component beside the Localize, so the translation has nowhere to go.
  // The report names both the object and the term.
  go->AddComponent<Localize>()->SetTerm("Level");
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(log.Contains("'bare'"));
  EXPECT_TRUE(log.Contains("'Level'"));
}

TEST_F(LocalizationTest, TheChoiceIsKeptForTheNextLaunch) {
  Start();
  ASSERT_TRUE(LocalizationManager::Get().SetCurrentLanguage("Vietnamese"));
  // The cast holds because Start() installs a MemoryPreferenceStore by default.
  auto& prefs = static_cast<MemoryPreferenceStore&>(engine_->GetPreferences());
  EXPECT_EQ(prefs.GetString(LocalizationManager::kLanguagePreference), "Vietnamese");
  // The choice is saved as soon as it is made, once, and does not wait for the engine to end.
  EXPECT_EQ(prefs.SaveCount(), 1);
  // Copied out now, because the next Start() destroys this store along with its engine.
  const std::string record = prefs.ToJson();

  auto restored = std::make_unique<MemoryPreferenceStore>();
  ASSERT_TRUE(restored->FromJson(record));
  Start(std::move(restored));
  FakeLabel* label = MakeLabel("label", "Level");
  EXPECT_EQ(LocalizationManager::Get().GetCurrentLanguage(), "Vietnamese");
  EXPECT_EQ(label->text, "Cấp xx");

  // A stored language that is no longer offered falls back to the first enabled one.
  auto stale = std::make_unique<MemoryPreferenceStore>();
  // Spanish is still in the list but disabled, so the stored name alone is not enough to select
  // it.
  stale->SetString(LocalizationManager::kLanguagePreference, "Spanish");
  Start(std::move(stale));
  EXPECT_EQ(LocalizationManager::Get().GetCurrentLanguage(), "English");
}

TEST_F(LocalizationTest, BadFilesAreReportedByNameAndTheRestStillWorks) {
  // Each bad entry fails in its own way. The second has no code and is reported by its place,
  // counted from 1. The second "English" is dropped and the first kept. "Sneaky" stays in the
  // list, but its file is refused because it is a path and not a plain name.
  Write("languages.json", R"({"languages": [
      {"name": "English", "code": "en"},
      {"name": "Nameless"},
      {"name": "French", "code": "fr"},
      {"name": "English", "code": "en2"},
      {"name": "Sneaky", "code": "sn", "file": "../../secret"}
   ]})");
  // One value that is not text costs only that term: "Level" still loads, while "Use" is reported
  // and later translates to itself.
  Write("en.json", R"({"Level": "Level xx", "Use": 3})");
  // The text breaks off after the comma, so the whole file is lost. French can still be chosen,
  // but it has no terms of its own.
  Write("fr.json", R"({"Level": "Niveau xx",)");
  Start();
  // Capturing after Start() is early enough, since the files are not read until the first lookup
  // below.
  LogCapture log;
  LocalizationManager& loc = LocalizationManager::Get();
  EXPECT_EQ(loc.GetAllLanguages(), (std::vector<std::string>{"English", "French", "Sneaky"}));
  EXPECT_TRUE(log.Contains("language 2"));
  EXPECT_TRUE(log.Contains("'Use' is not a text"));
  EXPECT_TRUE(log.Contains("fr.json' is not valid JSON"));
  EXPECT_TRUE(log.Contains("lists 'English' twice"));
  EXPECT_TRUE(log.Contains("plain name"));
  EXPECT_EQ(loc.GetTranslation("Use"), "Use");
  ASSERT_TRUE(loc.SetCurrentLanguage("French"));
  EXPECT_EQ(loc.GetTranslation("Level"), "Level xx");  // French lost its file: English stands in
}

TEST_F(LocalizationTest, WithoutLanguageFilesLabelsShowTheirTerms) {
  // The fixture has already written the list, so it is removed here, before the engine exists.
  std::filesystem::remove(root_ / "Localization" / "languages.json");
  Start();
  LogCapture log;
  FakeLabel* label = MakeLabel("label", "Level");
  // With no language at all, the last fallback still holds: the label shows its term, and the
  // current language is an empty name.
  EXPECT_EQ(label->text, "Level");
  EXPECT_EQ(LocalizationManager::Get().GetCurrentLanguage(), "");
  EXPECT_FALSE(LocalizationManager::Get().HasLanguage("English"));
  EXPECT_TRUE(log.Contains("languages.json"));
}

TEST_F(LocalizationTest, ReloadingKeepsTheCurrentLanguageAndRefreshesLabels) {
  Start();
  FakeLabel* label = MakeLabel("label", "Level");
  LocalizationManager::Get().SetCurrentLanguage("French");
  // Changing the file has no effect by itself; the terms in memory stay until LoadFolder reads the
  // folder again.
  Write("fr.json", R"({"Level": "Niv. xx"})");
  ASSERT_TRUE(LocalizationManager::Get().LoadFolder((root_ / "Localization").string()));
  EXPECT_EQ(LocalizationManager::Get().GetCurrentLanguage(), "French");
  // The label was not touched by the test, so the reload itself must have refreshed it.
  EXPECT_EQ(label->text, "Niv. xx");
}

TEST_F(LocalizationTest, APrefabBindsALabelToATerm) {
  Start();
  LocalizationManager::Get().SetCurrentLanguage("French");
  // FakeLabel belongs to this test and is registered by hand; the next call registers the Localize
  // component.
  engine_->GetRegistry().Add<FakeLabel>("FakeLabel");
  RegisterLocalizationComponents(engine_->GetRegistry());
  std::string error;
  auto prefab = JsonPrefab::FromText(
      R"({"name": "txtCrrLevel", "components": [{"type": "FakeLabel"}, {"type": "Localize", "term": "Level"}]})",
      "label.json", &error);
  ASSERT_TRUE(prefab) << error;
  GameObject* go = prefab->Instantiate();
  // No SetTerm call is made here. The term comes from the data, and the label already shows the
  // French text once the prefab is instantiated.
  EXPECT_EQ(go->GetComponent<FakeLabel>()->text, "Niveau xx");
  EXPECT_EQ(go->GetComponent<Localize>()->GetTerm(), "Level");
}

}  // namespace
