// The texts the game ships, read the way the game reads them: every language has every term
// the screens set and each fits the widget that shows it; the files agree on their terms,
// leave nothing in English by mistake, follow each language's punctuation, and are clean
// composed UTF-8 that the game's fonts can draw.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "localization_content/font_characters.h"
#include "platform/core/log.h"
#include "platform/core/resource_root.h"
#include "platform/core/resources.h"
#include "platform/localization/localization_manager.h"
#include "support/test_support.h"

namespace {

using localization_content::FontCharacters;
using Json = nlohmann::json;

const std::string kFolder = std::string(platform::DefaultResourceRoot()) + "/Localization";
const std::string kFonts = std::string(platform::DefaultResourceRoot()) + "/Fonts";

// The languages in list order, as the settings popup names them; the first is the fallback.
const std::vector<std::pair<std::string, std::string>> kLanguages = {
    {"English", "en"}, {"Vietnamese", "vi"}, {"French", "fr"},
    {"Spanish", "es"}, {"Portuguese", "pt"}, {"German", "de"},
};

// How much room the widget showing a term gives it, in characters as the player counts them.
enum class Room { Button, Line, Paragraph };

size_t MaxCharacters(Room room) {
  switch (room) {
    case Room::Button: return 13;
    case Room::Line: return 31;
    case Room::Paragraph: return 79;
  }
  return 0;
}

struct Term {
  std::string name;
  Room room;
};

// Every term the game's code sets on a label.
std::vector<Term> GameTerms() {
  std::vector<Term> terms = {
      {"Level", Room::Line},
      {"Play", Room::Button},
      {"TapToPlay", Room::Line},
      {"Next", Room::Button},
      {"Retry", Room::Button},
      {"Home", Room::Button},
      {"Hint", Room::Button},
      {"Shop", Room::Button},
      {"Hands", Room::Button},
      {"Use", Room::Button},
      {"Used", Room::Button},
      {"WatchAd", Room::Line},
      {"Loading", Room::Button},
      {"Settings", Room::Button},
      {"Music", Room::Button},
      {"Sound", Room::Button},
      {"Vibration", Room::Button},
      {"Language", Room::Button},
      {"Channel", Room::Button},
      {"Close", Room::Button},
      {"Ok", Room::Button},
      {"Later", Room::Button},
      {"Rate", Room::Button},
      {"RateTitle", Room::Line},
      {"RateText", Room::Paragraph},
      {"NoInternet", Room::Line},
      {"NoInternetText", Room::Paragraph},
      {"Won", Room::Line},
      {"Lost", Room::Line},
      {"ChooseLevel", Room::Line},
      {"ConsentTitle", Room::Line},
      {"ConsentBody1", Room::Paragraph},
      {"ConsentBody2", Room::Paragraph},
      {"ConsentBody3", Room::Paragraph},
      {"ConsentBody4", Room::Paragraph},
      {"ConsentAgree", Room::Button},
      {"ConsentDisagree", Room::Button},
      {"PrivacyOptions", Room::Line},
  };
  // The end panel draws "win" + 1..14 and "lose" + 1..10.
  for (int i = 1; i <= 14; ++i) terms.push_back({"win" + std::to_string(i), Room::Line});
  for (int i = 1; i <= 10; ++i) terms.push_back({"lose" + std::to_string(i), Room::Line});
  return terms;
}

// The widest number the level labels put in place of "xx": the menu writes level/total.
const std::string kWidestLevelNumber = "999/999";

// Where a text may be the English one because the word is the same in that language.
const std::map<std::string, std::set<std::string>> kSameAsEnglish = {
    {"Ok", {"vi", "fr", "es", "pt", "de"}},
    {"Level", {"de"}},
    {"Shop", {"de"}},
    {"Sound", {"de"}},
    {"Vibration", {"fr", "de"}},
};

constexpr size_t kValid = std::string::npos;

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF); returns the
// offset of the first bad byte, or kValid.
size_t DecodeUtf8(std::string_view bytes, std::u32string& out) {
  out.clear();
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
      return i;
    }
    if (bytes.size() - i < length) return i;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return i;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return i;
    out.push_back(c);
    i += length;
  }
  return kValid;
}

std::u32string Decoded(const std::string& text) {
  std::u32string decoded;
  DecodeUtf8(text, decoded);
  return decoded;
}

std::string CodePoint(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The top-level keys of a JSON object in file order, repeats kept: the JSON reader itself
// keeps only the last of a repeated key, which would hide a text written twice.
std::vector<std::string> TopLevelKeys(const std::string& bytes) {
  std::vector<std::string> keys;
  const auto collect = [&keys](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1) keys.push_back(parsed.get<std::string>());
    return true;
  };
  if (Json::parse(bytes, collect, false).is_discarded()) return {};
  return keys;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u00A0' || c == U'\u202F'; }

// What is wrong with the punctuation of `text` in the language `code`, or empty.
//   French: a no-break space before ! ? : ; so the mark never wraps onto a line of its own.
//   Spanish: every ! and ? closes an opening ¡ or ¿.
//   The others: no space before those marks.
std::string PunctuationProblem(const std::string& code, const std::u32string& text) {
  const std::u32string closing = U"!?:;";
  int openExclamations = 0;
  int openQuestions = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (code == "es") {
      if (c == U'¡') ++openExclamations;
      if (c == U'¿') ++openQuestions;
      if (c == U'!' && openExclamations-- == 0) return "a ! without its ¡";
      if (c == U'?' && openQuestions-- == 0) return "a ? without its ¿";
    }
    if (closing.find(c) == std::u32string::npos) continue;
    const char32_t before = i > 0 ? text[i - 1] : U'\0';
    if (code == "fr") {
      if (before != U'\u00A0' && before != U'\u202F') return "French wants a no-break space (\\u00a0) before ! ? : ;";
      if (i > 1 && IsSpace(text[i - 2])) return "two spaces before a mark";
    } else if (IsSpace(before)) {
      return "a space before a mark";
    }
  }
  if (openExclamations > 0) return "a ¡ that is never closed";
  if (openQuestions > 0) return "a ¿ that is never closed";
  return {};
}

// One language's file as it sits on disk.
struct ShippedFile {
  std::string name;
  std::string code;
  std::string path;
  std::string bytes;
  std::vector<std::string> keys;
  std::map<std::string, std::string> texts;
  std::string problem;
};

struct Shipped {
  std::string listPath = kFolder + "/languages.json";
  std::string listBytes;
  std::vector<ShippedFile> files;

  const ShippedFile* Find(const std::string& code) const {
    for (const ShippedFile& file : files) {
      if (file.code == code) return &file;
    }
    return nullptr;
  }
};

// The language list and every term file, read once straight from the folder.
const Shipped& ShippedFiles() {
  static const Shipped shipped = [] {
    Shipped s;
    platform::ResourceCache::ReadFile(s.listPath, s.listBytes);
    const Json list = Json::parse(s.listBytes, nullptr, false);
    if (!list.is_object() || !list.contains("languages") || !list["languages"].is_array()) return s;
    for (const Json& entry : list["languages"]) {
      if (!entry.is_object()) continue;
      ShippedFile file;
      file.name = entry.value("name", "");
      file.code = entry.value("code", "");
      file.path = kFolder + "/" + entry.value("file", file.code) + ".json";
      if (!platform::ResourceCache::ReadFile(file.path, file.bytes)) {
        file.problem = "cannot be read";
      } else {
        const Json terms = Json::parse(file.bytes, nullptr, false);
        if (!terms.is_object()) file.problem = "is not a JSON object";
        file.keys = TopLevelKeys(file.bytes);
        for (auto it = terms.begin(); terms.is_object() && it != terms.end(); ++it) {
          if (it.value().is_string()) {
            file.texts[it.key()] = it.value().get<std::string>();
          } else {
            file.problem = "has a term whose text is not a string: " + it.key();
          }
        }
      }
      s.files.push_back(std::move(file));
    }
    return s;
  }();
  return shipped;
}

// A fresh engine on the real resource folder, its log watched from before the texts load.
class ShippedTextsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { Manager().InitializeIfNeeded(); }
  platform::LocalizationManager& Manager() { return platform::LocalizationManager::Get(); }

  platform::LogCapture log_;
};

TEST_F(ShippedTextsTest, LoadsSixLanguagesInOrderWithoutComplaint) {
  for (const auto& line : log_.Lines()) {
    EXPECT_LT(line.level, platform::LogLevel::Warning) << line.text;
  }
  std::vector<std::pair<std::string, std::string>> listed;
  for (const platform::LanguageInfo& language : Manager().GetLanguages()) {
    EXPECT_TRUE(language.enabled) << language.name;
    listed.emplace_back(language.name, language.code);
  }
  EXPECT_EQ(listed, kLanguages);
  EXPECT_EQ(Manager().GetCurrentLanguage(), "English") << "a new player starts in the first language";
}

TEST_F(ShippedTextsTest, EveryLanguageHasEveryTermSizedForItsWidget) {
  for (const auto& [name, code] : kLanguages) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Manager().SetCurrentLanguage(name));
    for (const Term& term : GameTerms()) {
      std::string text;
      // Not GetTranslation: its fallback to English would hide a missing or empty text.
      if (!Manager().TryGetTranslation(term.name, text)) {
        ADD_FAILURE() << "no text for \"" << term.name << "\"";
        continue;
      }
      std::string shown = text;
      if (term.name == "Level") {
        // The labels replace every "xx": none leaves the number out, two show it twice.
        EXPECT_EQ(Occurrences(text, "xx"), 1u) << "\"" << text << "\" needs exactly one xx";
        shown = ReplaceAll(text, "xx", kWidestLevelNumber);
      }
      EXPECT_LE(Decoded(shown).size(), MaxCharacters(term.room)) << term.name << ": \"" << shown << "\" is too long";
    }
  }
}

TEST(ShippedTermFilesTest, EveryLanguageSetsTheSameTermsOnce) {
  const Shipped& shipped = ShippedFiles();
  ASSERT_FALSE(shipped.files.empty()) << shipped.listPath << " lists no languages";
  std::set<std::string> gameTerms;
  for (const Term& term : GameTerms()) gameTerms.insert(term.name);

  for (const ShippedFile& file : shipped.files) {
    SCOPED_TRACE(file.path);
    EXPECT_TRUE(file.problem.empty()) << file.problem;
    std::set<std::string> seen;
    for (const std::string& key : file.keys) {
      EXPECT_TRUE(seen.insert(key).second) << "\"" << key << "\" is written twice; only the last one counts";
    }
    for (const std::string& key : seen) {
      EXPECT_TRUE(gameTerms.count(key))
          << "\"" << key << "\" is no term the game sets: a typo, or a new term for GameTerms and the README";
    }
    for (const std::string& term : gameTerms) {
      EXPECT_TRUE(seen.count(term)) << "\"" << term << "\" is missing";
    }
  }
}

TEST(ShippedTermFilesTest, NothingIsLeftInEnglishByMistake) {
  const Shipped& shipped = ShippedFiles();
  const ShippedFile* english = shipped.Find("en");
  ASSERT_NE(english, nullptr);
  for (const ShippedFile& file : shipped.files) {
    if (&file == english) continue;
    SCOPED_TRACE(file.path);
    for (const auto& [term, text] : file.texts) {
      const auto original = english->texts.find(term);
      if (original == english->texts.end() || original->second != text) continue;
      const auto allowed = kSameAsEnglish.find(term);
      EXPECT_TRUE(allowed != kSameAsEnglish.end() && allowed->second.count(file.code))
          << "\"" << term << "\" is the English \"" << text
          << "\": translate it, or list it in kSameAsEnglish when the word is the same";
    }
  }
}

TEST(ShippedTermFilesTest, FilesAreCleanComposedUtf8) {
  const Shipped& shipped = ShippedFiles();
  std::vector<std::pair<std::string, const std::string*>> files = {{shipped.listPath, &shipped.listBytes}};
  for (const ShippedFile& file : shipped.files) files.emplace_back(file.path, &file.bytes);
  for (const auto& [path, bytes] : files) {
    std::u32string decoded;
    EXPECT_EQ(DecodeUtf8(*bytes, decoded), kValid) << path << ": not UTF-8 from the byte shown";
    EXPECT_FALSE(bytes->starts_with("\xEF\xBB\xBF")) << path << " starts with a byte-order mark";
  }

  for (const ShippedFile& file : shipped.files) {
    SCOPED_TRACE(file.path);
    for (const auto& [term, text] : file.texts) {
      const std::u32string letters = Decoded(text);
      for (const char32_t c : letters) {
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F)) << term << " holds the control character " << CodePoint(c);
        // A letter built from a base and a combining accent counts twice and may draw apart.
        EXPECT_FALSE(c >= 0x300 && c <= 0x36F)
            << term << " holds the combining mark " << CodePoint(c) << ": write the letter precomposed (NFC)";
      }
      EXPECT_FALSE(!letters.empty() && (IsSpace(letters.front()) || IsSpace(letters.back())))
          << term << ": \"" << text << "\" starts or ends with a space";
      EXPECT_EQ(text.find("  "), std::string::npos) << term << ": \"" << text << "\" has a double space";
    }
  }
}

TEST(ShippedTermFilesTest, EveryCharacterIsInTheGameFonts) {
  const Shipped& shipped = ShippedFiles();
  for (const char* fontName : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    const std::string fontPath = kFonts + "/" + fontName;
    SCOPED_TRACE(fontPath);
    const std::set<char32_t> drawn = FontCharacters(fontPath);
    ASSERT_FALSE(drawn.empty()) << "cannot read the font (the build copies it there when configuring)";
    for (const ShippedFile& file : shipped.files) {
      std::vector<std::pair<std::string, std::string>> texts(file.texts.begin(), file.texts.end());
      texts.emplace_back("language name", file.name);
      for (const auto& [term, text] : texts) {
        for (const char32_t c : Decoded(text)) {
          EXPECT_TRUE(drawn.count(c)) << file.code << " " << term << ": \"" << text << "\" uses " << CodePoint(c)
                                      << ", which the font cannot draw";
        }
      }
    }
  }
}

TEST(ShippedTermFilesTest, PunctuationFollowsEachLanguage) {
  for (const ShippedFile& file : ShippedFiles().files) {
    SCOPED_TRACE(file.path);
    for (const auto& [term, text] : file.texts) {
      const std::string problem = PunctuationProblem(file.code, Decoded(text));
      EXPECT_TRUE(problem.empty()) << term << ": \"" << text << "\": " << problem;
    }
  }
}

// The checks above pass only if each one can see what it looks for.
TEST(TextChecksTest, CatchWhatTheyLookFor) {
  const struct {
    const char* bytes;
    size_t firstBadByte;
  } utf8[] = {
      {"plain", kValid},       {"Vi\xE1\xBB\x87t \xE2\x80\xA6", kValid},  // "Việt …"
      {"\xC0\xAF", 0},                                                    // overlong "/"
      {"ab\xED\xA0\x80", 2},                                              // a surrogate half
      {"\xE1\x80", 0},                                                    // cut short
      {"x\x80y", 1},                                                      // a stray continuation byte
      {"\xF4\x90\x80\x80", 0},                                            // past U+10FFFF
  };
  for (const auto& c : utf8) {
    std::u32string decoded;
    EXPECT_EQ(DecodeUtf8(c.bytes, decoded), c.firstBadByte) << c.bytes;
  }

  EXPECT_EQ(TopLevelKeys(R"({"a": "x", "b": {"a": "inner"}, "a": "z"})"), (std::vector<std::string>{"a", "b", "a"}));

  const struct {
    const char* code;
    std::u32string text;
    bool fine;
  } punctuation[] = {
      {"fr", U"Bravo\u00A0!", true}, {"fr", U"Bravo !", false}, {"fr", U"Bravo!", false}, {"es", U"¡Hola! ¿Qué?", true},
      {"es", U"Hola!", false},       {"es", U"¿Qué", false},    {"en", U"Hello!", true},  {"en", U"Hello !", false},
  };
  for (const auto& c : punctuation) {
    EXPECT_EQ(PunctuationProblem(c.code, c.text).empty(), c.fine) << c.code << " case " << &c - punctuation;
  }

  const std::set<char32_t> drawn = FontCharacters(kFonts + "/DejaVuSans.ttf");
  for (const char32_t c : {U'A', U'ệ', U'Ư', U'ß', U'…', U'\u00A0', U'¿'}) {
    EXPECT_TRUE(drawn.count(c)) << CodePoint(c);
  }
  EXPECT_FALSE(drawn.count(U'\U0001F389')) << "a party-popper emoji, which this font has no glyph for";
  EXPECT_TRUE(FontCharacters(kFolder + "/languages.json").empty()) << "a file that is no font draws nothing";
}

}  // namespace
