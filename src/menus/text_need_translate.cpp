/*
 * Wraps a text label and its localization binding, so that callers can either set a translation
 * term or read and write the text directly, with both parts looked up on demand.
 */
#include "menus/text_need_translate.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/text_target.h"
#include "platform/localization/localize.h"
#include "platform/ui/text.h"

namespace game {

using namespace platform;

void TextNeedTranslate::Awake() { Resolve(); }

// Every accessor calls this first, so call order does not matter. References that are already set
// are kept; only empty ones are looked up on the same object.
void TextNeedTranslate::Resolve() const {
  // Screens may set a term before this label has woken, so the parts are found on first use.
  if (!text) text = Ref<Text>(GetComponent<Text>());
  if (!localize) localize = Ref<Localize>(GetComponent<Localize>());
}

// A missing binding is logged with the object's name and the term, and the label stays unchanged.
void TextNeedTranslate::SetTerm(const std::string& term) {
  Resolve();
  if (!localize) {
    Log::Error("TextNeedTranslate '{}': no label binding for the term '{}'", GetGameObject()->GetName(), term);
    return;
  }
  localize->SetTerm(term);
}

// Returns an empty string when there is no label or it is not a TextTarget.
std::string TextNeedTranslate::GetText() const {
  Resolve();
  if (const auto* target = dynamic_cast<const TextTarget*>(text.Get())) return target->GetText();
  return {};
}

// Unlike SetTerm, this does nothing and logs nothing when there is no label to write to.
void TextNeedTranslate::SetText(const std::string& value) {
  Resolve();
  if (auto* target = dynamic_cast<TextTarget*>(text.Get())) target->SetText(value);
}

void TextNeedTranslate::Reflect(TypeBuilder<TextNeedTranslate>& t) {
  t.Field("text", &TextNeedTranslate::text).Field("localize", &TextNeedTranslate::localize);
}

}  // namespace game
