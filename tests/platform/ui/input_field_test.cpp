// The input field: a click focuses it, typing goes in filtered by the content type, Backspace
// and Return edit and end, the placeholder shows while empty and the caret while focused.
#include <gtest/gtest.h>

#include "platform/ui/event_system.h"
#include "platform/ui/input_caret.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::UiTest;

namespace {

// Drives one InputField through queued input events and engine frames, then checks the field's
// text, its label, its placeholder and its caret. The fixture builds a canvas holding a background
// image with two Text children and the field, and records each reported change and each ended edit
// in two lists. Typing only counts once the field has focus, so most tests call Focus() first, and
// the Type and Key helpers run a frame themselves so results can be read straight after them.
class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    canvas = MakeCanvas();
    Image* background = MakeImage("Input", canvas->GetTransform(), {100, 100, 400, 80});
    GameObject* go = background->GetGameObject();
    go->SetActive(false);  // wire it up before it wakes, as a prefab would
    label = MakeRect("Text", background->GetTransform(), {10, 10, 380, 60})->GetGameObject()->AddComponent<Text>();
    hint =
        MakeRect("Placeholder", background->GetTransform(), {10, 10, 380, 60})->GetGameObject()->AddComponent<Text>();
    hint->SetText("Level...");
    field = go->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    field->onValueChanged.Add([this](std::string s) { changes.push_back(std::move(s)); });
    field->onEndEdit.Add([this](std::string s) { ends.push_back(std::move(s)); });
    go->SetActive(true);
    Frame();
  }
  // The whole string travels as a single text event, however many characters it holds. Tests that
  // need one event per character must split it themselves.
  void Type(const std::string& s) {
    engine().QueueInput(InputEvent::TextInput(s));
    Frame();
  }
  // Down and up are queued together, so no key is left held when the next call begins.
  void Key(KeyCode k) {
    engine().QueueInput(InputEvent::KeyDown(k));
    engine().QueueInput(InputEvent::KeyUp(k));
    Frame();
  }
  // The background covers x 100 to 500 and y 100 to 180, so (200, 140) lands inside it. A failed
  // ASSERT here only leaves this helper; the calling test carries on.
  void Focus() {
    Tap({200, 140});
    ASSERT_TRUE(field->IsFocused());
  }
  Canvas* canvas;
  Text* label;
  Text* hint;
  InputField* field;
  std::vector<std::string> changes, ends;
};

struct FilterCase {
  InputField::ContentType type;
  const char* typed;
  const char* kept;
};

TEST_F(InputFieldTest, TypingIsFilteredByTheContentType) {
  using T = InputField::ContentType;
  // A minus is kept only at the start and a decimal point only once: "1.2.3" loses its second
  // point and becomes "1.23", while "1,5" has its comma turned into a point. Integers lose the
  // point altogether, so "12.5" gives "125". The last literal is split because "\x7Fc" would be
  // read as one longer hex escape.
  const FilterCase cases[] = {
      {T::DecimalNumber, "12", "12"},
      {T::DecimalNumber, "12.5", "12.5"},
      {T::DecimalNumber, "1.2.3", "1.23"},
      {T::DecimalNumber, "-3", "-3"},
      {T::DecimalNumber, "3-", "3"},
      {T::DecimalNumber, "--1", "-1"},
      {T::DecimalNumber, "1,5", "1.5"},
      {T::DecimalNumber, ".5", ".5"},
      {T::DecimalNumber, "a1b2 ", "12"},
      {T::DecimalNumber, "1e5", "15"},
      {T::IntegerNumber, "12.5", "125"},
      {T::IntegerNumber, "-7-", "-7"},
      {T::IntegerNumber, "x", ""},
      {T::Standard, "Hi 1.5!", "Hi 1.5!"},
      {T::Standard, "h\xC3\xA9llo", "h\xC3\xA9llo"},
      {T::Standard,
       "a\tb\x7F"
       "c",
       "abc"},
  };
  Focus();
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.typed);
    field->contentType = c.type;
    // Each case must start empty, as the filter looks at what is already there: a leftover "3"
    // would make the minus of "-3" unacceptable.
    field->SetText("");
    // One text event per character, as the keyboard sends them.
    const std::string typed = c.typed;
    for (size_t i = 0; i < typed.size();) {
      // Starts with the lead byte and takes in the continuation bytes, whose top two bits are 10.
      // For "\xC3\xA9", 0xA9 & 0xC0 is 0x80, so n becomes 2 and both bytes go in one event.
      size_t n = 1;
      while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80) ++n;
      Type(typed.substr(i, n));
      i += n;
    }
    EXPECT_EQ(field->GetText(), c.kept);
    EXPECT_EQ(label->GetText(), c.kept);
  }
}

TEST_F(InputFieldTest, TextTypedAtOnceIsFilteredTheSameWay) {
  field->contentType = InputField::ContentType::DecimalNumber;
  Focus();
  Type("-1.5.0x");
  EXPECT_EQ(field->GetText(), "-1.50");
  field->SetText("3..4");  // code writes through the same filter
  EXPECT_EQ(field->GetText(), "3.4");
  field->characterLimit = 3;
  field->SetText("");
  Type("12345");
  EXPECT_EQ(field->GetText(), "123");
  // Broken UTF-8 is kept visible as the replacement character, never as a broken byte.
  field->contentType = InputField::ContentType::Standard;
  // Zero lifts the limit rather than allowing no characters.
  field->characterLimit = 0;
  field->SetText("");
  // 0xA9 is a continuation byte with no lead byte before it, so it becomes U+FFFD, which is EF BF
  // BD in UTF-8.
  Type("a\xA9");
  EXPECT_EQ(field->GetText(), "a\xEF\xBF\xBD");
}

TEST_F(InputFieldTest, OnlyAFocusedFieldTakesTyping) {
  Type("12");
  EXPECT_EQ(field->GetText(), "");
  Focus();
  Type("12");
  EXPECT_EQ(field->GetText(), "12");
  // One event of two characters makes one change report, not two.
  EXPECT_EQ(changes, (std::vector<std::string>{"12"}));
  field->interactable = false;
  Frame();
  EXPECT_FALSE(field->IsFocused());
  Type("3");
  EXPECT_EQ(field->GetText(), "12");
  field->interactable = true;
  Tap({200, 140});
  EXPECT_TRUE(field->IsFocused());
}

TEST_F(InputFieldTest, BackspaceRemovesTheLastCharacterWhole) {
  Focus();
  Type("a\xC3\xA9");
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->GetText(), "a");
  Key(KeyCode::Backspace);
  // This press finds the field already empty and must report nothing, which is why the list below
  // has three entries and not four.
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->GetText(), "");
  EXPECT_EQ(changes, (std::vector<std::string>{"a\xC3\xA9", "a", ""}));
}

TEST_F(InputFieldTest, ReturnOrTouchingElsewhereEndsTheEdit) {
  Focus();
  Type("12");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"12"}));
  Type("3");
  EXPECT_EQ(field->GetText(), "12");

  Focus();
  Type("3");
  // Focusing again kept the earlier "12", so the edit that ends here reports "123".
  Tap({900, 900});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"12", "123"}));
  EXPECT_EQ(EventSystem::Get().GetCurrentSelectedGameObject(), nullptr);

  // Switching the field off mid-edit ends the edit too.
  Focus();
  field->GetGameObject()->SetActive(false);
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(InputFieldTest, PlaceholderShowsWhileTheTextIsEmpty) {
  EXPECT_TRUE(hint->IsEnabled());
  Focus();
  Type("4");
  EXPECT_FALSE(hint->IsEnabled());
  Key(KeyCode::Backspace);
  EXPECT_TRUE(hint->IsEnabled());
  // No frame runs before the next check, so the placeholder has to react within SetText itself.
  field->SetText("9");
  EXPECT_FALSE(hint->IsEnabled());
}

TEST_F(InputFieldTest, CaretBlinksAfterTheTextWhileFocused) {
  // Recognises the caret by its shape: four vertices, no sprite and less than 5 wide between
  // vertices 0 and 2. The 400-wide background is far too broad to be counted.
  auto caretQuads = [this]() {
    int n = 0;
    const DrawList list = Draw(*canvas);
    for (const DrawCommand& c : list.Commands()) {
      if (c.kind == DrawCommand::Kind::Triangles && c.sprite == nullptr && c.vertices.size() == 4 &&
          c.vertices[2].position.x - c.vertices[0].position.x < 5) {
        ++n;
      }
    }
    return n;
  };
  auto* caret = label->GetComponent<InputCaret>();
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(caretQuads(), 0);
  Focus();
  EXPECT_EQ(caretQuads(), 1);
  const float emptyX = caret->GetCaretRect().center().x;
  Type("12");
  EXPECT_GT(caret->GetCaretRect().center().x, emptyX);  // it follows the text
  EXPECT_EQ(caretQuads(), 1);
  // A blink lasts 1 / blinkRate seconds and its first half is lit, so 0.6 of it falls in the dark
  // half. At a rate of 2 that is 0.3 s into a blink of 0.5 s.
  engine().Step(0.6f / caret->blinkRate);  // past the lit half of a blink
  EXPECT_EQ(caretQuads(), 0);
  Key(KeyCode::Return);
  engine().Step(1.0f / caret->blinkRate);
  // Counting quads alone would not prove the caret is gone, since a focused caret also draws none
  // in its dark half.
  EXPECT_FALSE(caret->IsShown());
  EXPECT_EQ(caretQuads(), 0);
}

}  // namespace
