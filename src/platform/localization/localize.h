#pragma once
// Localize binds a label to a localization term: it writes the term's translation in the
// current language into the text shown by its object (any component implementing
// TextTarget) and writes it again after every language change.

#include "platform/core/component.h"
#include "platform/core/reflect.h"

#include <string>

namespace platform {

class TextTarget;

class Localize : public Component {
 public:
  /// Sets the term and shows its translation at once, even when the term is unchanged
  /// (code that edits the shown text, such as a placeholder filled in, starts again from
  /// the translation) and even while the object is inactive.
  void SetTerm(const std::string& term);
  /// The term shown; empty until set.
  const std::string& GetTerm() const { return term_; }
  /// Writes the current translation of the term into the object's text; an empty term
  /// leaves the text alone. The manager calls it after a language change.
  void OnLocalize();

  /// Follows language changes while enabled and shows the current translation.
  void OnEnable() override;
  /// Stops following language changes.
  void OnDisable() override;

  /// Data sets "term"; interface events may call SetTerm and OnLocalize.
  static void Reflect(TypeBuilder<Localize>& t);

 private:
  TextTarget* FindTextTarget() const;
  std::string term_;
};

}  // namespace platform
