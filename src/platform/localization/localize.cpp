/*
 * Keeps an object's text in step with the current language. Enabling the component registers it
 * with the manager and writes the text once. After that, a new term or a call from the manager
 * ends in the same write, which looks the text target up afresh each time.
 */
#include "platform/localization/localize.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/text_target.h"
#include "platform/localization/localization_manager.h"

namespace platform {

void Localize::SetTerm(const std::string& term) {
  term_ = term;
  OnLocalize();
}

void Localize::OnLocalize() {
  if (term_.empty()) return;
  TextTarget* target = FindTextTarget();
  if (!target) return;
  target->SetText(LocalizationManager::Get().GetTranslation(term_));
}

void Localize::OnEnable() {
  LocalizationManager::Get().AddLabel(this);
  // An empty term is left out of the warning, since SetTerm may still supply one later.
  if (!term_.empty() && !FindTextTarget()) {
    Log::Warning("Localize on '{}': the object shows no text, so the term '{}' has nowhere to go",
                 GetGameObject()->GetName(), term_);
  }
  OnLocalize();
}

void Localize::OnDisable() {
  // At engine shutdown the manager may never have been made; do not make one now.
  if (auto* manager = Engine::Current().FindSystem<LocalizationManager>()) manager->RemoveLabel(this);
}

TextTarget* Localize::FindTextTarget() const {
  for (Component* c : GetGameObject()->GetAllComponents()) {
    // The first component that implements TextTarget wins; a second one on the object keeps its
    // text.
    if (auto* target = dynamic_cast<TextTarget*>(c)) return target;
  }
  return nullptr;
}

void Localize::Reflect(TypeBuilder<Localize>& t) {
  t.Setter("term", &Localize::SetTerm)
      .Method("SetTerm", &Localize::SetTerm)
      .Method("OnLocalize", &Localize::OnLocalize);
}

}  // namespace platform
