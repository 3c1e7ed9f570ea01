/*
 * Keeps a line of UTF-8 text that is edited only at its end, and mirrors it to a label, a
 * placeholder and a blinking caret. Typing and whole replacements pass through Filter, and Assign
 * then stores the result, refreshes the display and may raise onValueChanged. Update reads the
 * keyboard only while focused_ is set. Focus starts in ActivateInputField and ends in
 * DeactivateInputField, which Return, deselection, disabling and loss of interactability all
 * reach. Awake must run first, since it creates or finds the caret and filters text that came from
 * data.
 */
#include "platform/ui/input_field.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_caret.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

// Splits UTF-8 into code points, each kept as its own byte sequence; bad bytes become U+FFFD.
struct CodePoint {
  char32_t value;
  std::string bytes;
};

std::vector<CodePoint> Decode(const std::string& s) {
  std::vector<CodePoint> out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // invalid lead.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back({0xFFFD, "\xEF\xBF\xBD"});
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte. For C3 A9, n is 2, so C3 & 1F gives 3,
    // and shifting in the low six bits of A9 gives E9, "é".
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    bool ok = true;
    for (size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back({0xFFFD, "\xEF\xBF\xBD"});
      // Only one byte is skipped, so a valid character after a broken lead survives: C3 41 yields
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back({cp, s.substr(i, n)});
    i += n;
  }
  return out;
}

size_t CountCodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) {
    // Continuation bytes (10xxxxxx) are not counted, so the two bytes of "é" count once and
    // characterLimit is measured in code points.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

// Returns `base` plus the accepted part of `typed`. `base` itself is not checked again, so
// replacing the text means passing an empty one. Refused characters do not use up the limit.
std::string InputField::Filter(const std::string& base, const std::string& typed) const {
  std::string out = base;
  size_t count = CountCodePoints(out);
  for (const CodePoint& cp : Decode(typed)) {
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    const char32_t c = cp.value;
    std::string add;
    switch (contentType) {
      case ContentType::Standard:
        if (c >= 0x20 && c != 0x7F) add = cp.bytes;
        break;
      case ContentType::IntegerNumber:
        if (c >= '0' && c <= '9')
          add = cp.bytes;
        else if (c == '-' && out.empty())
          add = "-";
        break;
      case ContentType::DecimalNumber:
        // The sign and point tests look at `out`, which already holds what was accepted earlier in
        // the same call: "1,5" becomes "1.5", "1.2.3" becomes "1.23" and "5-3" becomes "53".
        if (c >= '0' && c <= '9')
          add = cp.bytes;
        else if (c == '-' && out.empty())
          add = "-";
        else if ((c == '.' || c == ',') && out.find('.') == std::string::npos)
          add = ".";
        break;
    }
    if (add.empty()) continue;
    out += add;
    ++count;
  }
  return out;
}

void InputField::Assign(const std::string& value, bool notify) {
  // Compared before text_ is overwritten. The display is refreshed before the event, so listeners
  // find the label already up to date.
  const bool changed = value != text_;
  text_ = value;
  Show();
  if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& value) { Assign(Filter("", value), true); }

void InputField::SetTextWithoutNotify(const std::string& value) { Assign(Filter("", value), false); }

void InputField::Append(const std::string& typed) { Assign(Filter(text_, typed), true); }

void InputField::DeleteLastCharacter() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the lead byte. For "aé" (61 C3 A9), `end` goes from 2 to
  // 1 and "a" remains.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  Assign(text_.substr(0, end), true);
}

void InputField::Show() {
  if (Text* label = textComponent.Get()) label->SetText(text_);
  if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // Set before Select, so a nested call would stop at the guard above. Being selected is what lets
  // a later deselection end the edit.
  focused_ = true;
  if (EventSystem::Get().GetCurrentSelectedGameObject() != GetGameObject()) Select();
  if (InputCaret* caret = caret_.Get()) caret->SetShown(true);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates again, or a deselection that follows,
  // does not raise onEndEdit twice.
  focused_ = false;
  if (InputCaret* caret = caret_.Get()) caret->SetShown(false);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& /*e*/) { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Awake() {
  Selectable::Awake();
  if (Text* label = textComponent.Get()) {
    // A caret already on the label is reused. The caret settings are copied only here, so changing
    // them on the field later does not reach the caret.
    InputCaret* caret = label->GetComponent<InputCaret>();
    if (!caret) caret = label->GetGameObject()->AddComponent<InputCaret>();
    caret->color = caretColor;
    caret->width = caretWidth;
    caret->blinkRate = caretBlinkRate;
    caret_ = caret;
  }
  // Data writes text_ directly, past the filter, so it is filtered here. No event is raised for
  // this initial text.
  text_ = Filter("", text_);
  Show();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // A frame keeps keys and text apart, so a Backspace counts before the frame's typing.
  if (Input::GetKeyDown(KeyCode::Backspace)) DeleteLastCharacter();
  // Typing is added before Return is handled, so text arriving in the same frame is part of what
  // onEndEdit reports.
  const std::string& typed = Input::GetInputString();
  if (!typed.empty()) Append(typed);
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::Reflect(TypeBuilder<InputField>& t) {
  t.Base<Selectable>()
      .Field("text", &InputField::text_)
      .Field("contentType", &InputField::contentType)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("caretColor", &InputField::caretColor)
      .Field("caretWidth", &InputField::caretWidth)
      .Field("caretBlinkRate", &InputField::caretBlinkRate)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace platform
