#pragma once
// LocalizationManager holds the game's languages and their terms, the current language and
// the labels that follow it. The languages come from the resource folder Localization/ (see
// assets/Localization/README.md for the files); the chosen language is kept in the
// preferences store and restored at the next start. One per engine, made on first use.

#include "platform/core/engine.h"
#include "platform/core/event.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Localize;

/// One language as players see it in the language list.
struct LanguageInfo {
  /// The name shown to players, "English" or "Tiếng Việt"; the key of every lookup by name.
  std::string name;
  /// The short code, "en", "vi".
  std::string code;
  /// Disabled languages stay loaded (as fallbacks) but cannot be chosen.
  bool enabled = true;
};

class LocalizationManager : public EngineSystem {
 public:
  /// The preferences key the chosen language name is stored under.
  static constexpr const char* kLanguagePreference = "LANGUAGE";

  /// A manager for `engine`, which owns it (Engine::GetSystem makes it).
  explicit LocalizationManager(Engine& engine);
  ~LocalizationManager() override;

  /// The current engine's manager, made on first use (it loads nothing until asked).
  static LocalizationManager& Get();

  /// Loads the languages from the resource folder Localization/ the first time it is called,
  /// then restores the saved language (or takes the first enabled one).
  void InitializeIfNeeded();
  /// True once languages were loaded (or their loading was tried).
  bool IsInitialized() const { return initialized_; }
  /// Replaces every language with those in `folder` (its languages.json and term files),
  /// keeps the current language when it still exists, and refreshes every label. Problems
  /// are logged with the file and entry named; false when languages.json cannot be read.
  bool LoadFolder(const std::string& folder);

  /// Every language in file order, disabled ones included.
  std::vector<LanguageInfo> GetLanguages();
  /// The names of the languages, without the disabled ones when `skipDisabled`.
  std::vector<std::string> GetAllLanguages(bool skipDisabled = true);
  /// The current language's name; empty when no language is loaded.
  const std::string& GetCurrentLanguage();
  /// The current language's code; empty when no language is loaded.
  std::string GetCurrentLanguageCode();
  /// Makes the language `name` current (a region suffix such as " (US)" is tolerated),
  /// stores the choice, refreshes every label and raises onLanguageChanged. An unknown or
  /// disabled language is logged and changes nothing; returns whether it is now current.
  bool SetCurrentLanguage(const std::string& name);

  /// The name of the language matching `name`, or empty. With `ignoreRegionSuffix`,
  /// "English (US)" finds "English" when there is no exact match; `initializeIfNeeded` loads
  /// the languages first; `skipDisabled` leaves disabled languages out.
  std::string FindLanguage(const std::string& name, bool ignoreRegionSuffix = true, bool initializeIfNeeded = true,
                           bool skipDisabled = true);
  /// True when FindLanguage finds a language.
  bool HasLanguage(const std::string& name, bool ignoreRegionSuffix = true, bool initializeIfNeeded = true,
                   bool skipDisabled = true);

  /// The text of `term` in the current language. A term the current language lacks (or has
  /// empty) falls back to the first language of the list, and then to the term itself.
  std::string GetTranslation(const std::string& term);
  /// The text of `term` in the current language only; false when it has none.
  bool TryGetTranslation(const std::string& term, std::string& text);

  /// Raised after the current language changed (labels are already refreshed).
  Event<> onLanguageChanged;

  /// Registers a label (borrowed) for refreshes after language changes; Localize use.
  void AddLabel(Localize* label);
  /// Forgets a label; Localize use.
  void RemoveLabel(Localize* label);

 private:
  struct Language {
    LanguageInfo info;
    std::unordered_map<std::string, std::string> terms;
  };
  const Language* Current() const;
  void RefreshLabels();

  Engine& engine_;
  bool initialized_ = false;
  std::vector<Language> languages_;
  int current_ = -1;
  std::vector<Localize*> labels_;
};

}  // namespace platform
