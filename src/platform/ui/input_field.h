#pragma once
// A one-line text entry. A click focuses it; while focused, typed text (Input::GetInputString)
// is added at the end, filtered by the content type, Backspace removes the last character and
// Return ends the edit, as does selecting anything else. A caret blinks after the text while
// focused; the placeholder graphic shows while the text is empty.

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/selectable.h"

#include <string>

namespace platform {

class Graphic;
class InputCaret;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  /// Which characters the field keeps.
  enum class ContentType {
    /// Any printable character.
    Standard,
    /// Digits, with a leading minus.
    IntegerNumber,
    /// Digits, a leading minus and one decimal point ('.' or ',' typed, '.' kept).
    DecimalNumber
  };

  /// The filter typing goes through.
  ContentType contentType = ContentType::Standard;
  /// The label that shows the text; the caret is added to its object.
  Ref<Text> textComponent;
  /// Shown while the text is empty.
  Ref<Graphic> placeholder;
  /// Most characters the text may hold (0: no limit).
  int characterLimit = 0;
  /// Caret colour.
  Color caretColor{0.2f, 0.2f, 0.2f, 1};
  /// Caret width in canvas units.
  float caretWidth = 3;
  /// Caret blinks per second (0: steady).
  float caretBlinkRate = 0.85f;
  /// Raised with the new text after every change.
  Event<std::string> onValueChanged;
  /// Raised with the text when an edit ends (Return, another selection, deactivation).
  Event<std::string> onEndEdit;

  const std::string& GetText() const { return text_; }
  /// Replaces the text (filtered by the content type and limit); raises onValueChanged when it changed.
  void SetText(const std::string& value);
  /// The same without raising onValueChanged.
  void SetTextWithoutNotify(const std::string& value);
  /// True while it takes typing.
  bool IsFocused() const { return focused_; }
  /// Focuses the field (and selects it) when interactable.
  void ActivateInputField();
  /// Ends the edit: hides the caret and raises onEndEdit. No-op when not focused.
  void DeactivateInputField();
  /// Adds `typed` at the end as if the player typed it: characters the content type refuses,
  /// and those past the limit, are dropped.
  void Append(const std::string& typed);
  /// Removes the last character (a whole UTF-8 sequence).
  void DeleteLastCharacter();

  /// A click focuses the field.
  void OnPointerClick(PointerEventData& e) override;
  /// Losing the selection ends the edit.
  void OnDeselect() override;

  /// Adds the caret to the text object and shows the initial text.
  void Awake() override;
  /// Ends an edit in progress.
  void OnDisable() override;
  /// Takes the frame's typing while focused.
  void Update() override;

  /// Registers the fields, events and callable methods (after Selectable's).
  static void Reflect(TypeBuilder<InputField>& t);

 private:
  std::string Filter(const std::string& base, const std::string& typed) const;
  void Show();
  void Assign(const std::string& value, bool notify);

  std::string text_;
  bool focused_ = false;
  Ref<InputCaret> caret_;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::InputField::ContentType> {
  static constexpr std::array names{"Standard", "IntegerNumber", "DecimalNumber"};
};
