#pragma once
// A translated label: hands a localization term to the label binding on the same object, which
// shows the term's translation in the current language and follows language changes.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
class Localize;
class Text;
}  // namespace platform

namespace game {

class TextNeedTranslate : public platform::Component {
 public:
  /// The label's text component (found on the same object when unset).
  mutable platform::Ref<platform::Text> text;
  /// The binding that shows a term's translation (found on the same object when unset).
  mutable platform::Ref<platform::Localize> localize;

  /// Sets the binding's term; the label then shows its translation.
  void SetTerm(const std::string& term);
  /// The label's current text.
  std::string GetText() const;
  /// Overwrites the label's text (until the next term or language change).
  void SetText(const std::string& value);

  void Awake() override;
  static void Reflect(platform::TypeBuilder<TextNeedTranslate>& t);

 private:
  void Resolve() const;
};

}  // namespace game
