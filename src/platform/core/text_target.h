#pragma once
// Anything that shows a text (an interface label, a text in the world); the localization
// binding writes its translation through this.

#include <string>

namespace platform {

class TextTarget {
 public:
  virtual ~TextTarget() = default;
  virtual const std::string& GetText() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace platform
