/*
 * Loads languages and their terms from JSON files, keeps one language current and supplies
 * translated texts. The first query normally triggers the load through InitializeIfNeeded, which
 * also restores the saved language. Languages are matched by name in FindLanguage, while current_
 * is an index into languages_, with -1 for none. A language change made through SetCurrentLanguage
 * is saved, then shown on the registered labels, and only then announced through
 * onLanguageChanged.
 */
#include "platform/localization/localization_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/resources.h"
#include "platform/localization/localize.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Gives GetCurrentLanguage something lasting to refer to when there is no current language.
const std::string kEmpty;

// "English (US)" -> "English"; names without a suffix come back unchanged.
std::string WithoutRegion(const std::string& name) {
  std::string base = name;
  if (!base.empty() && base.back() == ')') {
    // Searching from the end removes only the last group: "Chinese (Traditional) (TW)" becomes
    // "Chinese (Traditional)". A name that is nothing but a group, such as "(US)", becomes empty,
    // which FindLanguage checks for.
    const size_t open = base.rfind('(');
    if (open != std::string::npos) base.erase(open);
  }
  while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back()))) base.pop_back();
  return base;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal reads as many characters from b as a has. The
  // casts are needed since tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool ReadJson(const std::string& file, Json& out, bool reportMissing) {
  std::string text;
  if (!ResourceCache::ReadFile(file, text)) {
    if (reportMissing) Log::Error("Localization: cannot read '{}'", file);
    return false;
  }
  // The false argument turns parse exceptions off; bad input gives a discarded value instead.
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    Log::Error("Localization: '{}' is not valid JSON", file);
    return false;
  }
  return true;
}

}  // namespace

LocalizationManager::LocalizationManager(Engine& engine) : engine_(engine) {}

LocalizationManager::~LocalizationManager() = default;

LocalizationManager& LocalizationManager::Get() { return Engine::Current().GetSystem<LocalizationManager>(); }

void LocalizationManager::InitializeIfNeeded() {
  if (initialized_) return;
  // Set before loading, because LoadFolder calls GetCurrentLanguage, which comes back here. It
  // also means a missing folder is reported once and not tried again.
  initialized_ = true;
  const std::string folder = engine_.GetResources().GetRoot() + "/Localization";
  if (!std::filesystem::exists(folder + "/languages.json")) {
    Log::Warning("Localization: no '{}/languages.json'; labels show their terms", folder);
    return;
  }
  LoadFolder(folder);
  const std::string saved = engine_.GetPreferences().GetString(kLanguagePreference);
  if (saved.empty()) return;
  const std::string match = FindLanguage(saved, true, false, true);
  if (match.empty()) {
    Log::Warning("Localization: the saved language '{}' is not available; using '{}'", saved, GetCurrentLanguage());
    return;
  }
  // Sets the index directly instead of calling SetCurrentLanguage, so restoring the choice neither
  // saves it again nor raises onLanguageChanged.
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].info.name == match) current_ = static_cast<int>(i);
  }
  RefreshLabels();
}

// Builds the new list aside and replaces languages_ only at the end, so an unreadable or malformed
// languages.json leaves the loaded languages as they were. Faulty entries are skipped one by one,
// and a language whose term file fails is kept without terms.
bool LocalizationManager::LoadFolder(const std::string& folder) {
  // Keeps a later query from loading the default folder over this one.
  initialized_ = true;
  const std::string listFile = folder + "/languages.json";
  Json list;
  if (!ReadJson(listFile, list, true)) return false;
  if (!list.is_object() || !list.contains("languages") || !list["languages"].is_array()) {
    Log::Error("Localization: '{}' needs an object with a \"languages\" list", listFile);
    return false;
  }

  // A copy, since the returned reference points into languages_, which is replaced below.
  const std::string previous = GetCurrentLanguage();
  std::vector<Language> loaded;
  int index = 0;
  for (const Json& entry : list["languages"]) {
    ++index;
    // A missing key or a value of another type reads as empty text, so one test below covers both.
    const auto text = [&entry](const char* key) {
      return entry.is_object() && entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>()
                                                                                : std::string();
    };
    Language language;
    language.info.name = text("name");
    language.info.code = text("code");
    if (language.info.name.empty() || language.info.code.empty()) {
      Log::Error("Localization: '{}' language {} needs a \"name\" and a \"code\"; skipped", listFile, index);
      continue;
    }
    if (entry.contains("enabled")) {
      if (entry["enabled"].is_boolean()) {
        language.info.enabled = entry["enabled"].get<bool>();
      } else {
        Log::Error("Localization: '{}' language '{}': \"enabled\" must be true or false", listFile, language.info.name);
      }
    }
    // Names must be unique because callers of FindLanguage turn the name it returns back into an
    // index by comparing names.
    if (std::any_of(loaded.begin(), loaded.end(),
                    [&language](const Language& l) { return l.info.name == language.info.name; })) {
      Log::Error("Localization: '{}' lists '{}' twice; the first is kept", listFile, language.info.name);
      continue;
    }
    // Without a "file" entry the code names the file: code "fr" reads fr.json.
    const std::string fileName = text("file").empty() ? language.info.code : text("file");
    // A file name may not step outside the folder.
    if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName.find("..") != std::string::npos) {
      Log::Error("Localization: '{}' language '{}': the file '{}' must be a plain name in the folder; no terms",
                 listFile, language.info.name, fileName);
    } else {
      const std::string termFile = folder + "/" + fileName + ".json";
      Json terms;
      if (ReadJson(termFile, terms, true)) {
        if (!terms.is_object()) {
          Log::Error("Localization: '{}' needs an object of term to text", termFile);
        } else {
          for (auto it = terms.begin(); it != terms.end(); ++it) {
            if (!it.value().is_string()) {
              Log::Error("Localization: '{}' term '{}' is not a text; skipped", termFile, it.key());
              continue;
            }
            language.terms.emplace(it.key(), it.value().get<std::string>());
          }
        }
      }
    }
    loaded.push_back(std::move(language));
  }

  languages_ = std::move(loaded);
  // Positions may have shifted, so the previous language is found again by name if it is still
  // enabled. Otherwise the first enabled one is taken, and with none current_ stays -1.
  current_ = -1;
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].info.enabled && languages_[i].info.name == previous) current_ = static_cast<int>(i);
  }
  for (size_t i = 0; i < languages_.size() && current_ < 0; ++i) {
    if (languages_[i].info.enabled) current_ = static_cast<int>(i);
  }
  // Labels are refreshed here, but onLanguageChanged is not raised by a load.
  RefreshLabels();
  return true;
}

std::vector<LanguageInfo> LocalizationManager::GetLanguages() {
  InitializeIfNeeded();
  std::vector<LanguageInfo> infos;
  for (const Language& l : languages_) infos.push_back(l.info);
  return infos;
}

std::vector<std::string> LocalizationManager::GetAllLanguages(bool skipDisabled) {
  InitializeIfNeeded();
  std::vector<std::string> names;
  for (const Language& l : languages_) {
    if (!skipDisabled || l.info.enabled) names.push_back(l.info.name);
  }
  return names;
}

// Does not load anything itself, so callers run InitializeIfNeeded first. Null means that no
// language is current.
const LocalizationManager::Language* LocalizationManager::Current() const {
  return current_ >= 0 && current_ < static_cast<int>(languages_.size()) ? &languages_[static_cast<size_t>(current_)]
                                                                         : nullptr;
}

// The reference may point into languages_ and does not outlast the next LoadFolder.
const std::string& LocalizationManager::GetCurrentLanguage() {
  InitializeIfNeeded();
  const Language* language = Current();
  return language ? language->info.name : kEmpty;
}

std::string LocalizationManager::GetCurrentLanguageCode() {
  InitializeIfNeeded();
  const Language* language = Current();
  return language ? language->info.code : std::string();
}

std::string LocalizationManager::FindLanguage(const std::string& name, bool ignoreRegionSuffix, bool initializeIfNeeded,
                                              bool skipDisabled) {
  if (initializeIfNeeded) InitializeIfNeeded();
  const auto usable = [skipDisabled](const Language& l) { return !skipDisabled || l.info.enabled; };
  // Exact names are tried over the whole list first, so "English (UK)" is not taken by an "English
  // (US)" listed before it.
  for (const Language& l : languages_) {
    if (usable(l) && l.info.name == name) return l.info.name;
  }
  if (!ignoreRegionSuffix) return {};
  const std::string base = WithoutRegion(name);
  if (base.empty()) return {};
  // Compares both names without region and case: "english (AU)" finds "English (US)", the first
  // usable match in list order. The listed name is returned, not the one asked for.
  for (const Language& l : languages_) {
    if (usable(l) && SameIgnoringCase(WithoutRegion(l.info.name), base)) return l.info.name;
  }
  return {};
}

bool LocalizationManager::HasLanguage(const std::string& name, bool ignoreRegionSuffix, bool initializeIfNeeded,
                                      bool skipDisabled) {
  return !FindLanguage(name, ignoreRegionSuffix, initializeIfNeeded, skipDisabled).empty();
}

bool LocalizationManager::SetCurrentLanguage(const std::string& name) {
  const std::string match = FindLanguage(name, true, true, true);
  if (match.empty()) {
    Log::Warning("no enabled language '{}'; the language stays '{}'", name, GetCurrentLanguage());
    return false;
  }
  // Choosing the current language again succeeds without saving, refreshing or raising the event.
  if (match == GetCurrentLanguage()) return true;
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].info.name == match) current_ = static_cast<int>(i);
  }
  PreferenceStore& prefs = engine_.GetPreferences();
  prefs.SetString(kLanguagePreference, match);
  // A failed save only costs the choice at the next start; the switch still goes ahead.
  if (!prefs.Save()) Log::Warning("Localization: the language choice '{}' could not be saved", match);
  // Labels come before the event, so its listeners find them already updated.
  RefreshLabels();
  onLanguageChanged.Invoke();
  return true;
}

bool LocalizationManager::TryGetTranslation(const std::string& term, std::string& text) {
  InitializeIfNeeded();
  const Language* language = Current();
  if (!language) return false;
  auto it = language->terms.find(term);
  // An empty translation counts as missing, and text is left untouched on failure.
  if (it == language->terms.end() || it->second.empty()) return false;
  text = it->second;
  return true;
}

std::string LocalizationManager::GetTranslation(const std::string& term) {
  std::string text;
  if (TryGetTranslation(term, text)) return text;
  // The fallback is the first listed language, even if it is disabled. After that the term itself
  // is returned, so a missing "MENU_PLAY" shows as "MENU_PLAY".
  if (!languages_.empty()) {
    auto it = languages_.front().terms.find(term);
    if (it != languages_.front().terms.end() && !it->second.empty()) return it->second;
  }
  return term;
}

// Labels are held as plain pointers and not owned, so each must be removed before it is destroyed.
// Adding one twice has no effect.
void LocalizationManager::AddLabel(Localize* label) {
  if (std::find(labels_.begin(), labels_.end(), label) == labels_.end()) labels_.push_back(label);
}

void LocalizationManager::RemoveLabel(Localize* label) {
  labels_.erase(std::remove(labels_.begin(), labels_.end(), label), labels_.end());
}

void LocalizationManager::RefreshLabels() {
  // A label's text change may run code that enables or disables other labels.
  const std::vector<Localize*> snapshot = labels_;
  for (Localize* label : snapshot) {
    // Tests the pointer against the current list before using it, so a label removed during the
    // refresh is not touched. Labels added meanwhile are not visited in this pass.
    if (std::find(labels_.begin(), labels_.end(), label) != labels_.end()) label->OnLocalize();
  }
}

}  // namespace platform
